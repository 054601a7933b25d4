/*
 * Counts bytes against a limit with atomic counters in a heap account that the budget and its
 * shares own jointly, so a share can still subtract its bytes after the budget is gone.
 */
#include "engine/graphics/texture_budget.h"

#include <utility>

namespace engine {

struct TextureBudget::Share::Account {
  std::atomic<std::size_t> held{0};
  std::atomic<std::size_t> limit{0};
};

TextureBudget::Share::Share(std::shared_ptr<Account> account, std::size_t bytes)
    : account_(std::move(account)), bytes_(bytes) {}

TextureBudget::Share::Share(Share&& other) noexcept
    : account_(std::move(other.account_)), bytes_(std::exchange(other.bytes_, 0)) {}

TextureBudget::Share& TextureBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    // The old bytes must go back before the members are overwritten, or they would stay counted.
    giveBack();
    account_ = std::move(other.account_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

TextureBudget::Share::~Share() {
  giveBack();
}

void TextureBudget::Share::giveBack() {
  // The account is null in a default-made or moved-from share.
  if (account_) account_->held.fetch_sub(bytes_, std::memory_order_relaxed);
  account_.reset();
  bytes_ = 0;
}

TextureBudget::TextureBudget(std::size_t limitBytes)
    : account_(std::make_shared<Share::Account>()) {
  account_->limit.store(limitBytes, std::memory_order_relaxed);
}

std::optional<TextureBudget::Share> TextureBudget::take(std::size_t bytes) {
  const std::size_t limit = account_->limit.load(std::memory_order_relaxed);
  std::size_t held = account_->held.load(std::memory_order_relaxed);
  // Taken only if it fits, also when two threads take at once.
  do {
    // Testing `bytes > limit` first keeps the subtraction from wrapping. With limit 100 and 70
    // held, 30 fits and 31 is refused. A failed exchange reloads `held`, so the test runs again.
    if (bytes > limit || held > limit - bytes) return std::nullopt;
  } while (!account_->held.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
  return Share(account_, bytes);
}

std::size_t TextureBudget::heldBytes() const {
  return account_->held.load(std::memory_order_relaxed);
}

std::size_t TextureBudget::limitBytes() const {
  return account_->limit.load(std::memory_order_relaxed);
}

void TextureBudget::setLimitBytes(std::size_t limitBytes) {
  account_->limit.store(limitBytes, std::memory_order_relaxed);
}

}  // namespace engine
