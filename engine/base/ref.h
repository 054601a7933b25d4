#pragma once

#include <algorithm>
#include <cassert>
#include <compare>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Base of every reference-counted engine object (nodes, actions, textures,
/// frames, animations, listeners). The count starts at 0; the first RefPtr
/// that takes the object makes it 1, and the object deletes itself when the
/// last reference goes. Hold objects with RefPtr and RefVector; game code
/// never calls retain() or release() itself.
///
/// Engine objects live on the main thread, and so does their count: it is a
/// plain integer, because every action step and every visit copies handles
/// and a locked increment on each would cost a third of a frame. Another
/// thread may carry a handle only by moving it (a move touches no count),
/// never copy or drop one: the texture loader, for one, moves its request's
/// completion in and out and makes no engine object itself.
/// Do not make a RefPtr to `this` inside a constructor: the count is still 0
/// and the temporary reference would delete the half-built object.
class Ref {
 public:
  virtual ~Ref() = default;

  /// Adds one reference.
  void retain() const { ++count_; }
  /// Drops one reference; deletes the object when it was the last.
  void release() const {
    assert(count_ > 0 && "release() without a matching retain()");
    if (--count_ == 0) delete this;
  }
  /// Number of references held now (0 for an object no RefPtr has taken yet).
  int referenceCount() const { return count_; }

 protected:
  Ref() = default;
  // A copy is a new object: it starts unreferenced, and assignment leaves
  // the count of the assigned-to object alone. This lets actions clone
  // themselves with their copy constructors.
  Ref(const Ref&) noexcept {}
  Ref& operator=(const Ref&) noexcept { return *this; }

 private:
  mutable int count_ = 0;
};

/// An owning handle to a Ref-derived object: copying it adds a reference,
/// destroying it drops one. Constructible from a raw pointer (which it then
/// also owns a reference to) and from a RefPtr of a derived type. There is
/// deliberately no implicit conversion back to a raw pointer: use get(), so
/// that a temporary handle is never silently turned into a dangling pointer.
template <class T>
class RefPtr {
 public:
  using element_type = T;

  RefPtr() noexcept = default;
  RefPtr(std::nullptr_t) noexcept {}  // NOLINT: implicit by design
  /// Takes a reference to `object` (which may be null).
  RefPtr(T* object) : ptr_(object) {  // NOLINT: implicit by design
    if (ptr_) ptr_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
  RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  RefPtr(const RefPtr<U>& other) : RefPtr(static_cast<T*>(other.get())) {}  // NOLINT: upcast
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  RefPtr(RefPtr<U>&& other) noexcept : ptr_(other.detach()) {}  // NOLINT: upcast

  ~RefPtr() {
    if (ptr_) ptr_->release();
  }

  RefPtr& operator=(const RefPtr& other) {
    RefPtr(other).swap(*this);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    RefPtr(std::move(other)).swap(*this);
    return *this;
  }
  RefPtr& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  /// Drops the reference held (if any) and becomes null.
  void reset() noexcept { RefPtr().swap(*this); }
  void swap(RefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

  /// The object, or null. Non-owning: valid while some reference lives.
  T* get() const noexcept { return ptr_; }
  T* operator->() const noexcept {
    assert(ptr_);
    return ptr_;
  }
  T& operator*() const noexcept {
    assert(ptr_);
    return *ptr_;
  }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }

  /// Gives up the reference without releasing it (for moves between types).
  T* detach() noexcept { return std::exchange(ptr_, nullptr); }

 private:
  T* ptr_ = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) noexcept {
  return a.get() == b.get();
}
template <class T, class U>
bool operator==(const RefPtr<T>& a, const U* b) noexcept {
  return a.get() == b;
}
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) noexcept {
  return a.get() == nullptr;
}
template <class T, class U>
std::strong_ordering operator<=>(const RefPtr<T>& a, const RefPtr<U>& b) noexcept {
  // std::less gives pointers the same total order as std::compare_three_way,
  // which not every standard library has yet.
  const void* x = a.get();
  const void* y = b.get();
  if (std::less<>{}(x, y)) return std::strong_ordering::less;
  if (std::less<>{}(y, x)) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

/// Creates a T with `args` and returns the first reference to it.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
  return RefPtr<T>(new T(std::forward<Args>(args)...));
}

/// static_cast between handles of related types.
template <class To, class From>
RefPtr<To> staticRefCast(const RefPtr<From>& from) {
  return RefPtr<To>(static_cast<To*>(from.get()));
}

/// dynamic_cast between handles; null when the object is not a To.
template <class To, class From>
RefPtr<To> dynamicRefCast(const RefPtr<From>& from) {
  return RefPtr<To>(dynamic_cast<To*>(from.get()));
}

/// An ordered list that holds one reference to each of its elements: an
/// element stays alive while it is in the list, and erasing it releases
/// that reference. Elements are never null. Iteration yields raw T*
/// (non-owning views, valid while the element is in the list); refs() gives
/// the handles themselves.
template <class T>
class RefVector {
  using Storage = std::vector<RefPtr<T>>;

 public:
  /// Iterator over the elements as raw pointers.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    const_iterator() = default;
    explicit const_iterator(typename Storage::const_iterator it) : it_(it) {}
    T* operator*() const { return it_->get(); }
    T* operator[](difference_type n) const { return it_[n].get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(it_++); }
    const_iterator& operator--() {
      --it_;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(it_--); }
    const_iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      it_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
    friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
    friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) { return a.it_ - b.it_; }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;
    friend auto operator<=>(const const_iterator&, const const_iterator&) = default;

   private:
    typename Storage::const_iterator it_;
  };
  using iterator = const_iterator;

  RefVector() = default;
  RefVector(std::initializer_list<RefPtr<T>> items) {
    for (const auto& item : items) pushBack(item);
  }

  /// Appends `object` (ignored when null) and takes a reference to it.
  void pushBack(RefPtr<T> object) {
    assert(object && "RefVector holds no null elements");
    if (object) items_.push_back(std::move(object));
  }
  /// Appends every element of `other`.
  void pushBack(const RefVector& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  }
  /// Inserts `object` before position `index` (≤ size()).
  void insert(std::size_t index, RefPtr<T> object) {
    assert(index <= items_.size() && object);
    if (object && index <= items_.size()) items_.insert(items_.begin() + index, std::move(object));
  }
  /// Erases the first occurrence of `object`, releasing its reference.
  /// Returns whether it was found.
  bool erase(const T* object) {
    const auto found = find(object);
    if (found == items_.end()) return false;
    items_.erase(found);
    return true;
  }
  /// Erases the element at `index` (< size()).
  void eraseAt(std::size_t index) {
    assert(index < items_.size());
    if (index < items_.size()) items_.erase(items_.begin() + index);
  }
  /// Erases the last element.
  void popBack() {
    assert(!items_.empty());
    if (!items_.empty()) items_.pop_back();
  }
  /// Releases every element.
  void clear() noexcept { items_.clear(); }
  void reserve(std::size_t n) { items_.reserve(n); }

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  /// The element at `index` (< size()).
  T* at(std::size_t index) const {
    assert(index < items_.size());
    return items_[index].get();
  }
  T* operator[](std::size_t index) const { return at(index); }
  T* front() const { return at(0); }
  T* back() const { return at(items_.size() - 1); }
  bool contains(const T* object) const { return find(object) != items_.end(); }
  /// Position of the first occurrence of `object`, or nullopt.
  std::optional<std::size_t> indexOf(const T* object) const {
    const auto found = find(object);
    if (found == items_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - items_.begin());
  }

  /// Orders the elements by `less(T*, T*)`; equal elements keep their order.
  template <class Less>
  void stableSort(Less less) {
    std::stable_sort(items_.begin(), items_.end(), [&](const RefPtr<T>& a, const RefPtr<T>& b) {
      return less(a.get(), b.get());
    });
  }
  /// Orders the elements by `less(T*, T*)`, which must be a strict total order.
  /// A list that is nearly in order already (a few elements moved a little
  /// since the last sort, as a field's depth order each frame) costs time in
  /// proportion to its length.
  template <class Less>
  void sort(Less less) {
    const auto before = [&](const RefPtr<T>& a, const RefPtr<T>& b) {
      return less(a.get(), b.get());
    };
    // Insertion while it stays cheap; past that bound, a full sort. With a
    // strict total order both give the one same result.
    const std::size_t bound = 2 * items_.size() + 16;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < items_.size(); ++i) {
      if (!before(items_[i], items_[i - 1])) continue;
      RefPtr<T> item = std::move(items_[i]);
      std::size_t hole = i;
      while (hole > 0 && before(item, items_[hole - 1]) && moves < bound) {
        items_[hole] = std::move(items_[hole - 1]);
        --hole;
        ++moves;
      }
      items_[hole] = std::move(item);
      if (moves >= bound) {
        std::sort(items_.begin(), items_.end(), before);
        return;
      }
    }
  }

  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }
  /// The handles, for code that wants to share a reference.
  const Storage& refs() const noexcept { return items_; }

 private:
  typename Storage::const_iterator find(const T* object) const {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->get() == object) return it;
    }
    return items_.end();
  }

  Storage items_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::RefPtr<T>> {
  std::size_t operator()(const engine::RefPtr<T>& p) const noexcept {
    return std::hash<T*>{}(p.get());
  }
};
