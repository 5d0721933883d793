/*
 * Wraps a worker in a shared pointer, so that the job holding it can be copied, and queues its
 * destruction.
 */
#include "instruments/scanning/WorkerReaper.h"
#include "engine/support/ReaperThread.h"

void retireWorker (std::unique_ptr<ScannerSuperprocess> worker)
{
    if (worker == nullptr)
        return;

    static auto& reaper = ReaperThread::start ("Sonolume Scan Worker Reaper");
    reaper.add ([retired = std::shared_ptr<ScannerSuperprocess> (std::move (worker))]() mutable { retired.reset(); });
}
