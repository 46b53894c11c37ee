#pragma once

// Pages laid out here, in page order, and rendered or encoded on worker threads; their results come
// back in page order to be written. Laying out reads the session (calculations, caches) and stays on
// the calling thread; the work on a laid-out page touches nothing shared and runs on any worker.

#include "report/ReportDocument.h"
#include "report/ReportLayout.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Runs `work` on every page and hands the results to `write` in page order, with `progress` after
// each. A failed write fails the run; a progress that answers false cancels it. The workers have
// stopped when it returns. The workers live for the whole run, so `work` may keep buffers of its
// own per thread.
template <class Result>
OutputStatus
RunPagePipeline(const ReportDocument& document, const std::function<Result(const ReportPageLayout&)>& work,
                const std::function<bool(int index, Result& result)>& write, const ReportProgress& progress) {
    const int count = document.PageCount();
    const int workers = std::max(1, QThread::idealThreadCount());
    // Enough pages in flight to keep every worker busy, few enough to keep memory small.
    const int window = workers + 1;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, ReportPageLayout>> tasks;
    std::map<int, Result> done;
    bool stop = false;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (;;) {
                std::pair<int, ReportPageLayout> task;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stop || !tasks.empty(); });
                    if (stop) return;
                    task = std::move(tasks.front());
                    tasks.pop_front();
                }
                Result result = work(task.second);
                {
                    std::lock_guard lock(mutex);
                    done.emplace(task.first, std::move(result));
                }
                changed.notify_all();
            }
        });
    const auto finish = [&](OutputStatus status) {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads) t.join();
        return status;
    };

    int next = 0;
    for (int i = 0; i < count; ++i) {
        for (; next < count && next < i + window; ++next) {
            ReportPageLayout page = document.Page(next);
            {
                std::lock_guard lock(mutex);
                tasks.emplace_back(next, std::move(page));
            }
            changed.notify_all();
        }
        Result result;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done.count(i) > 0; });
            const auto it = done.find(i);
            result = std::move(it->second);
            done.erase(it);
        }
        if (!write(i, result)) return finish(OutputStatus::Failed);
        if (progress && !progress(i + 1, count)) return finish(OutputStatus::Cancelled);
    }
    return finish(OutputStatus::Done);
}
