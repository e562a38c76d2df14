// DuzaPamiec: an allocator for the few large, short-lived arrays of document reading (the
// DOM of a document of tens of megabytes). A block of 4 MiB or more is mapped on its own and
// marked for transparent huge pages, so first touching it costs a fault per 2 MiB instead of
// one per 4 KiB page (on a plant's document, a fault per page is a third of the reading).
// Smaller blocks, and every block where the marking is not available, come from operator new.
#pragma once

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zorv {

template <class T>
struct DuzaPamiec {
    using value_type = T;
    static constexpr size_t kProg = size_t(4) << 20;

    DuzaPamiec() = default;
    template <class U>
    DuzaPamiec(const DuzaPamiec<U>&) {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const size_t bajty = n * sizeof(T);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (bajty >= kProg) {
            void* p = mmap(nullptr, bajty, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            madvise(p, bajty, MADV_HUGEPAGE);  // advice only: without it the pages are plain
            return static_cast<T*>(p);
        }
#endif
        return static_cast<T*>(::operator new(bajty));
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bajty = n * sizeof(T);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (bajty >= kProg) {
            munmap(p, bajty);
            return;
        }
#endif
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const DuzaPamiec<U>&) const { return true; }
};

}  // namespace zorv
