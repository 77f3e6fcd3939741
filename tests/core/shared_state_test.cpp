/*
 * Checks the registry that frees listed objects: what FreeAll and the destructor free, in which
 * order, and what Remove does before and during that. An object is listed either as a unique_ptr
 * or as an address with a function that frees it. Freeing writes into a log or flag of the test,
 * so these are declared before the registry and outlive it. The last test reads program-wide
 * records and holds as long as nothing earlier in the same process has changed them.
 */
#include "core/win/shared_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A worker that notes its freeing, and what its registry says when it removes itself then.
class TNotingWorker : public TRegisteredWorker {
public:
    TNotingWorker(std::vector<std::string>& log, std::string name, TThreadHelper* registry = nullptr)
        : log_(log), name_(std::move(name)), registry_(registry) {}
    ~TNotingWorker() override {
        // Without a registry this is false and the log says "freed". It says "removed" if the
        // registry still listed the worker while its destructor ran.
        const bool removed = registry_ != nullptr && registry_->Remove(this);
        log_.push_back(name_ + (removed ? " removed" : " freed"));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    TThreadHelper* registry_;
};

TEST(SharedState, FreeAllFreesFromTheFirstAndEmptiesTheList) {
    std::vector<std::string> log;
    TThreadHelper registry;
    registry.Add(std::make_unique<TNotingWorker>(log, "a"));
    registry.Add(std::make_unique<TNotingWorker>(log, "b"));
    int other = 0;
    registry.Add(&other, [&] { log.push_back("other freed"); });
    EXPECT_EQ(registry.Count(), 3u);
    registry.FreeAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a freed", "b freed", "other freed"}));
    EXPECT_EQ(registry.Count(), 0u);
    // A second run finds an empty list and must not call a freeing function again; the log stays
    // at 3 entries.
    registry.FreeAll();
    EXPECT_EQ(log.size(), 3u);
}

TEST(SharedState, AWorkerThatRemovesItselfWhileFreedFindsNoEntry) {
    std::vector<std::string> log;
    TThreadHelper registry;
    registry.Add(std::make_unique<TNotingWorker>(log, "a", &registry));
    registry.Add(std::make_unique<TNotingWorker>(log, "b", &registry));
    // An entry has to leave the list before its object is freed; otherwise the log would read "a
    // removed".
    registry.FreeAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a freed", "b freed"}));
}

TEST(SharedState, RemoveDropsTheFirstEntryWithoutFreeing) {
    std::vector<std::string> log;
    TThreadHelper registry;
    int object = 0;
    registry.Add(&object, [&] { log.push_back("first"); });
    // The same address is listed twice on purpose. Remove takes the earlier entry and drops its
    // function uncalled, so FreeAll later logs "second" alone.
    registry.Add(&object, [&] { log.push_back("second"); });
    EXPECT_TRUE(registry.Remove(&object));
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_TRUE(log.empty());
    registry.FreeAll();
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    EXPECT_FALSE(registry.Remove(&object));
    EXPECT_FALSE(registry.Remove(nullptr));
}

TEST(SharedState, ARemovedWorkerGoesBackToItsCaller) {
    std::vector<std::string> log;
    TThreadHelper registry;
    auto worker = std::make_unique<TNotingWorker>(log, "a");
    // Kept as a plain pointer because the move below empties the unique_ptr.
    TNotingWorker* const listed = worker.get();
    registry.Add(std::move(worker));
    // Must stop the test on failure: FreeAll would then free the worker, and the unique_ptr at the
    // end would free it again.
    ASSERT_TRUE(registry.Remove(listed));
    registry.FreeAll();
    EXPECT_TRUE(log.empty());
    // Takes the worker back after the log was checked. Being declared last, it goes first, while
    // the log that the destructor writes to still exists.
    const std::unique_ptr<TNotingWorker> owned(listed);
}

TEST(SharedState, AnObjectAddedWhileFreeingIsFreedToo) {
    std::vector<std::string> log;
    TThreadHelper registry;
    int first = 0;
    int second = 0;
    registry.Add(&first, [&] {
        log.push_back("first");
        // This Add runs in the middle of FreeAll, which therefore has to look at the list anew
        // after each freeing and not walk a range fixed at the start.
        registry.Add(&second, [&] { log.push_back("second"); });
    });
    registry.FreeAll();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(registry.Count(), 0u);
}

TEST(SharedState, AWorkerThreadRemovesItselfWhileTheMainThreadWaitsForIt) {
    // As the list filter's worker does: its thread removes it from the registry at the end of its work, and freeing
    // it waits for that thread.
    class TThreadWorker : public TRegisteredWorker {
    public:
        explicit TThreadWorker(TThreadHelper& registry) : registry_(registry) {
            // The registered function deletes the object, so it must be created with new and is
            // gone after FreeAll.
            registry_.Add(this, [this] { delete this; });
        }
        ~TThreadWorker() override {
            // Remove runs on another thread while FreeAll waits in the join below. If FreeAll held
            // a lock that Remove needs while freeing, neither thread would go on.
            thread_ = std::thread([this] { removed_ = registry_.Remove(this); });
            thread_.join();
            *result_ = removed_;
        }
        // Has to be called before the object is freed, because the destructor writes through this
        // pointer.
        void ReportTo(bool* result) { result_ = result; }

    private:
        TThreadHelper& registry_;
        std::thread thread_;
        // Starts as true, so that the false expected at the end can come only from Remove.
        bool removed_ = true;
        bool* result_ = nullptr;
    };
    TThreadHelper registry;
    bool removed = true;
    (new TThreadWorker(registry))->ReportTo(&removed);
    registry.FreeAll();
    EXPECT_FALSE(removed);
    EXPECT_EQ(registry.Count(), 0u);
}

TEST(SharedState, TheDestructorFreesWhatIsStillListed) {
    std::vector<std::string> log;
    {
        // The inner scope ends the registry while the log is still there to be read.
        TThreadHelper registry;
        registry.Add(std::make_unique<TNotingWorker>(log, "a"));
    }
    EXPECT_EQ(log, std::vector<std::string>{"a freed"});
}

TEST(SharedState, TheProgramWideRecordsStartEmpty) {
    EXPECT_EQ(ThreadHelper.Count(), 0u);
    EXPECT_FALSE(TiesServer.ServerMode);
    EXPECT_FALSE(TiesServer.FirstTreeChange);
    EXPECT_EQ(TiesServer.HelperEdit, nullptr);
    EXPECT_EQ(TiesServer.CommandMode, 0);
    EXPECT_TRUE(TiesServer.ServerId.empty());
    EXPECT_FALSE(ExtendedParams.Ready);
    EXPECT_FALSE(ExtendedParams.Pending);
    EXPECT_TRUE(ExtendedParams.CommandLine.empty());
    EXPECT_TRUE(CurrentIes.Candela.empty());
}

} // namespace
