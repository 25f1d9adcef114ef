#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace Quilex {

/// Lock-free multi-producer, multi-consumer queue of a fixed capacity (a power of two),
/// reserved at construction: a ring of slots, each with a sequence number that tells
/// producers and consumers whose turn the slot is. Items come out in the order in which
/// their producers claimed slots, so those of one producer keep their order. No state is
/// kept per producing thread, so threads that end leave nothing behind.
template <class T>
class TaskQueue
{
public:
    /// Reserves capacity slots of default-constructed items; capacity must be a power of two.
    explicit TaskQueue(size_t capacity) : slots(std::make_unique<Slot[]>(capacity)), indexMask(capacity - 1)
    {
        for (size_t i = 0; i < capacity; ++i)
            slots[i].sequence.store(i, std::memory_order_relaxed);
    }

    /// Not copyable: threads share the one ring.
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    /// Moves the item in; false, leaving the item as it was, when the queue is full.
    bool try_enqueue(T&& item)
    {
        size_t position = enqueuePosition.load(std::memory_order_relaxed);
        for (;;)
        {
            Slot& slot = slots[position & indexMask];
            const size_t sequence = slot.sequence.load(std::memory_order_acquire);
            const auto turn = static_cast<std::ptrdiff_t>(sequence - position);
            if (turn == 0)
            {
                if (enqueuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    slot.item = std::move(item);
                    slot.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (turn < 0)
                return false;
            else
                position = enqueuePosition.load(std::memory_order_relaxed);
        }
    }

    /// Moves the oldest item into target and resets its slot; false when the queue is empty.
    bool try_dequeue(T& target)
    {
        size_t position = dequeuePosition.load(std::memory_order_relaxed);
        for (;;)
        {
            Slot& slot = slots[position & indexMask];
            const size_t sequence = slot.sequence.load(std::memory_order_acquire);
            const auto turn = static_cast<std::ptrdiff_t>(sequence - (position + 1));
            if (turn == 0)
            {
                if (dequeuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    target = std::move(slot.item);
                    slot.item = T();
                    slot.sequence.store(position + indexMask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (turn < 0)
                return false;
            else
                position = dequeuePosition.load(std::memory_order_relaxed);
        }
    }

    /// Number of items claimed by producers and not yet by consumers; exact while no
    /// other thread uses the queue.
    size_t size_approx() const
    {
        const size_t dequeued = dequeuePosition.load(std::memory_order_relaxed);
        const size_t enqueued = enqueuePosition.load(std::memory_order_relaxed);
        return enqueued > dequeued ? enqueued - dequeued : 0;
    }

private:
    struct Slot
    {
        std::atomic<size_t> sequence;
        T item;
    };

    static constexpr size_t cCacheLine = 64;

    std::unique_ptr<Slot[]> slots;
    const size_t indexMask;
    /// Apart, so that producers and consumers do not share a cache line.
    alignas(cCacheLine) std::atomic<size_t> enqueuePosition{0};
    alignas(cCacheLine) std::atomic<size_t> dequeuePosition{0};
};

} // namespace Quilex
