#pragma once
// A first-in, first-out queue of at most N items kept in place: pushing and popping never touch
// the heap (a deque allocates a new chunk now and then as items pass through it, which a frame
// loop that must not allocate cannot have).
#include <array>
#include <cassert>
#include <cstddef>
#include <iterator>

namespace orbitone {

template <class T, std::size_t N>
class FixedQueue {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const FixedQueue* queue, std::size_t index) : queue_(queue), index_(index) {}
    reference operator*() const { return queue_->at(index_); }
    pointer operator->() const { return &queue_->at(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const FixedQueue* queue_ = nullptr;
    std::size_t index_ = 0;  // from the front
  };

  static constexpr std::size_t capacity() { return N; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }
  std::size_t size() const { return size_; }

  T& front() { return items_[head_]; }
  const T& front() const { return items_[head_]; }
  T& back() { return items_[(head_ + size_ - 1) % N]; }
  const T& back() const { return items_[(head_ + size_ - 1) % N]; }

  void push_back(const T& item) {
    assert(size_ < N);
    items_[(head_ + size_) % N] = item;
    ++size_;
  }
  void pop_front() {
    assert(size_ > 0);
    head_ = (head_ + 1) % N;
    --size_;
  }
  void clear() {
    head_ = 0;
    size_ = 0;
  }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  const T& at(std::size_t fromFront) const { return items_[(head_ + fromFront) % N]; }

  std::array<T, N> items_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace orbitone
