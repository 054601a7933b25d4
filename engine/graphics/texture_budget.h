#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

namespace engine {

/// How many bytes of decoded pixels the texture cache may hold: the
/// textures it caches and the pictures decoded for it that wait for the main
/// thread. A picture that would take the total past the limit is refused, so
/// an asset tree of many large pictures cannot take the machine's memory.
/// Shares may be taken and given back on any thread.
class TextureBudget {
 public:
  /// The limit the game runs with: 256 MiB, about five times what the three
  /// maps decode.
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{256} << 20;

  /// Bytes of the budget held by one picture, given back when the share is
  /// destroyed (it may outlive the budget itself). Move-only.
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept;
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share();

    std::size_t bytes() const { return bytes_; }

   private:
    friend class TextureBudget;
    struct Account;
    Share(std::shared_ptr<Account> account, std::size_t bytes);
    void giveBack();

    std::shared_ptr<Account> account_;
    std::size_t bytes_ = 0;
  };

  explicit TextureBudget(std::size_t limitBytes = kDefaultLimitBytes);

  /// A share of `bytes`, or nothing when the bytes held with it would be
  /// more than the limit.
  std::optional<Share> take(std::size_t bytes);

  /// The bytes held by the shares alive now.
  std::size_t heldBytes() const;
  std::size_t limitBytes() const;
  /// Changes the limit; shares already taken are kept (for tests and hosts
  /// with little memory).
  void setLimitBytes(std::size_t limitBytes);

 private:
  std::shared_ptr<Share::Account> account_;
};

}  // namespace engine
