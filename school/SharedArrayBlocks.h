#pragma once
// Many small Qt arrays (the texts of thousands of students, their subject
// lists) placed in a few large blocks instead of one allocation each.
//
// Every array is an ordinary QString or QList whose data lies inside a
// block and which holds one reference to that block, so every Qt function
// sees an ordinary array: a block is freed with the last array in it, and
// an array changed while others share its block is copied first
// (copy-on-write), so a change never reaches another array. An array left
// alone in its block may grow into the room of the arrays that were freed.
// It builds on Qt 6's array pointer (a reference-counted header, the data
// anywhere in the header's allocation, a size), the one QString and QList hold.

#include <QArrayDataPointer>

#include <algorithm>
#include <new>
#include <utility>

namespace quib {

template <class T>
class SharedArrayBlocks {
public:
    using Pointer = QArrayDataPointer<T>;

    SharedArrayBlocks() = default;
    SharedArrayBlocks(const SharedArrayBlocks&) = delete;
    SharedArrayBlocks& operator=(const SharedArrayBlocks&) = delete;
    ~SharedArrayBlocks() { Drop(); }

    // An array of n elements, not yet constructed, followed by `extra`
    // more that it does not count (a string's terminating zero). An array
    // too large for a block gets an allocation of its own.
    Pointer Take(qsizetype n, qsizetype extra = 0)
    {
        const qsizetype room = n + extra;
        if (room > left_) {
            if (room > MaxBlock / 4) {
                auto [header, data] = Allocate(room);
                return Pointer(header, data, n);
            }
            Drop();
            auto [header, data] = Allocate(std::max(room, nextBlock_));
            nextBlock_ = std::min(2 * nextBlock_, MaxBlock);
            block_ = header;
            free_ = data;
            left_ = header->alloc;
        }
        T* at = free_;
        free_ += room;
        left_ -= room;
        // The block is this thread's alone until its arrays are handed on,
        // so no atomic addition is needed; the later releases are atomic.
        block_->ref_.storeRelaxed(block_->ref_.loadRelaxed() + 1);
        return Pointer(block_, at, n);
    }

    // Gives up an array of n elements (and `extra`) taken here, its
    // elements destroyed already: the room of the array taken last is taken
    // back, another's stays until its block goes.
    void GiveBack(Pointer& p, qsizetype n, qsizetype extra = 0)
    {
        if (!block_ || p.d_ptr() != block_) {
            p.clear();
            return;
        }
        if (p.data() + n + extra == free_) {
            free_ = p.data();
            left_ += n + extra;
        }
        // The block keeps the reference this object holds.
        block_->ref_.storeRelaxed(block_->ref_.loadRelaxed() - 1);
        p.d = nullptr;
        p.ptr = nullptr;
        p.size = 0;
    }

private:
    // From 4 KB, doubled up to 64 KB, below the allocator's threshold for
    // a mapping of its own.
    static constexpr qsizetype MinBlock = std::max<qsizetype>(16, (qsizetype(4) << 10) / qsizetype(sizeof(T)));
    static constexpr qsizetype MaxBlock = std::max<qsizetype>(MinBlock, (qsizetype(64) << 10) / qsizetype(sizeof(T)));

    static std::pair<QTypedArrayData<T>*, T*> Allocate(qsizetype n)
    {
        auto [header, data] = QTypedArrayData<T>::allocate(n);
        if (!header || !data)
            throw std::bad_alloc();
        return {header, data};
    }

    // Gives up the block's own reference: the arrays in it keep it.
    void Drop()
    {
        if (block_ && !block_->deref())
            QTypedArrayData<T>::deallocate(block_);
        block_ = nullptr;
        free_ = nullptr;
        left_ = 0;
    }

    QTypedArrayData<T>* block_ = nullptr;
    T* free_ = nullptr;
    qsizetype left_ = 0;
    qsizetype nextBlock_ = MinBlock;
};

} // namespace quib
