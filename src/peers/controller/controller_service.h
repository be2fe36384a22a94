// Answers the controller's remote procedures from a ControllerState.
#pragma once

#include "peers/controller/result_sets.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

namespace peers {

/// It serves sessions, feeds, devices, jobs, data items and notifications for reading. The
/// procedures that change settings, users or jobs answer JVX_ENOTSUP.
class ControllerService {
public:
    explicit ControllerService(const ControllerOptions& options) : state_(options) {}

    jvx::rpc::Values Answer(jvx::rpc::Procedure procedure, jvx::rpc::ValueReader& request);

    void Change(const std::function<void(ControllerState&)>& edit);
    /// Tells the sessions that have subscribed.
    void Notify(controllerlink::Notification notification, int first = 0, int second = 0);

private:
    using Request = jvx::rpc::ValueReader;
    using Reply = jvx::rpc::Values;

    struct Session {
        int connection = 0;
        std::set<int> subscriptions{};
        std::map<int, std::string> unreadData{}; ///< By the handle of an open item.
    };
    struct Connection {
        int kind = 0;
        std::deque<Reply> notifications{};
    };

    Reply Connect(Request& request);
    Reply Disconnect(int connection);
    Reply Login(int connection, Request& request);
    Reply ConnectionText(Request& request) const;
    Reply Wait(int connection, int timeout, std::unique_lock<std::mutex>& lock);

    Reply AnswerSession(jvx::rpc::Procedure procedure, int session, Request& request);
    const std::map<int, Attributes>* Table(jvx::SettingsClass table) const;
    Reply ReadSettings(Request& request);
    Reply ListInstances(Request& request) const;
    Reply ReadJob(Request& request, bool segment);
    Reply Enumerate(const std::vector<Attributes>& rows, Request& request);
    std::vector<Attributes> JobRows() const;
    std::vector<Attributes> ItemsOf(const std::string& location) const;
    Reply OpenData(Session& session, Request& request);
    static Reply ReadData(Session& session, Request& request);

    std::mutex mutex_;
    std::condition_variable notified_;
    ControllerState state_;
    ResultSets results_;
    std::map<int, Connection> connections_;
    std::map<int, Session> sessions_;
    int lastHandle_ = 0;
};

} // namespace peers
