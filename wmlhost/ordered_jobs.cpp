/*
** ordered_jobs.cpp: a pool of threads taking items in turn, and the
** calling thread handing the results on in order.
*/
#include "wmlhost/ordered_jobs.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Runs numbered items on a pool of threads while the calling thread hands the results on in index
// order. Workers claim the next index under one mutex, run it unlocked, then mark it done; the
// caller waits for each index in turn and delivers it. Each delivery moves the window that limits
// how far ahead workers may start.
unsigned JobsToRun(unsigned asked) {
    if (asked != 0) return asked;
    unsigned cores = std::thread::hardware_concurrency();
    return cores != 0 ? cores : 1;
}

void RunInOrder(size_t count, unsigned jobs, const std::function<void(size_t)>& work,
                const std::function<bool(size_t)>& deliver) {
    if (jobs <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            work(i);
            if (!deliver(i)) return;
        }
        return;
    }
    /* Items may start this far ahead of the one to be handed on next. */
    const size_t window = size_t(jobs) * 2;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> done(count, 0);
    std::vector<std::exception_ptr> failures(count);
    size_t next = 0, delivered = 0;
    bool stopped = false;

    auto worker = [&]() {
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // With 4 jobs the window is 8, so once 3 items are delivered, indexes up to 10 may
                // start and 11 waits.
                changed.wait(lock, [&] { return stopped || next >= count || next < delivered + window; });
                if (stopped || next >= count) return;
                i = next++;
            }
            std::exception_ptr failure;
            try {
                work(i);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex);
            // Stored under the same lock as the done flag, so the caller that sees the flag also
            // sees the failure.
            failures[i] = failure;
            done[i] = 1;
            // Workers and the caller wait on the same condition, so waking just one could pick a
            // thread that still cannot go on.
            changed.notify_all();
        }
    };
    size_t threads = std::min<size_t>(jobs, count);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);

    auto stop = [&]() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
        }
        changed.notify_all();
        // The workers use this call's locals by reference, so they must end before it returns;
        // items already started run to their end.
        for (std::thread& t : pool) t.join();
    };
    try {
        for (size_t i = 0; i < count; ++i) {
            std::exception_ptr failure;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return done[i] != 0; });
                failure = failures[i];
            }
            // Items before i are already delivered; failures of later ones are dropped.
            if (failure) std::rethrow_exception(failure);
            bool more = deliver(i);
            {
                std::lock_guard<std::mutex> lock(mutex);
                delivered = i + 1;
                if (!more) stopped = true;
            }
            changed.notify_all();
            if (!more) break;
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}
