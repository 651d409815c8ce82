#pragma once
// A disk with no room left, for the tests of writes that fail: while a
// FullDisk lives, no file of this process can grow (the write fails with
// EFBIG), whoever runs the tests, the superuser too.

#include <csignal>

#include <sys/resource.h>

class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Past the limit the kernel would also send a signal that ends the
        // process.
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = before_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit before_{};
    void (*signalBefore_)(int) = nullptr;
};
