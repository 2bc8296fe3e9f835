/*
** ordered_jobs.h: converting several decks at once (-j N) while the
** output stays in the order of the command line.
**
** Each deck's work runs on one of N threads and keeps its output to
** itself; the thread that called hands each result on (writes it, says its
** messages) in the order of the decks, as soon as it and every one before
** it are done. So the output is byte for byte the one job's, whatever
** finishes first. At most a few results per thread wait to be handed on,
** so memory does not grow with the number of decks; a result handed on
** that says stop (the output can take no more) lets no further work start.
** The filter is reentrant: each thread has its own documents.
*/
#ifndef WMLHOST_ORDERED_JOBS_H
#define WMLHOST_ORDERED_JOBS_H

#include <cstddef>
#include <functional>

/* The threads -j N asks for: N, or with 0 (not given) one per core. */
unsigned JobsToRun(unsigned asked);

/* Runs work(i) for every i below count on up to jobs threads, and
** deliver(i) on this thread in order of i, each after its work(i). deliver
** returns false to stop: work not yet started is not started, and no
** later deliver is called. An exception from work(i) comes out of the
** deliver(i) step, here. With one job (or one item) nothing runs on
** another thread. */
void RunInOrder(size_t count, unsigned jobs, const std::function<void(size_t)>& work,
                const std::function<bool(size_t)>& deliver);

#endif
