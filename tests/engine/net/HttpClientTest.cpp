/*
 * Runs HttpClient against a loopback server owned by the fixture and checks both what the
 * callbacks receive and what the server saw. Requests are sent from the test's thread, but answers
 * are delivered only while Director::mainLoop runs, so the tests send, turn frames with
 * runFramesUntil and then compare. Callbacks write into Answer structures on the test's stack. The
 * client is a single shared instance, which is why the fixture clears its requests and resets its
 * time-outs after each test.
 */
#include "engine/net/HttpClient.h"

#include "LoopbackHttpServer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/net/HttpResponse.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::RefPtr;
using zerb::test::LoopbackHttpServer;
using namespace std::chrono_literals;

/// What a callback saw, copied out of the response (which lives only during the call).
struct Answer {
    // Set by the callback and polled by the tests; while it is false the other fields hold only
    // their defaults.
    bool arrived = false;
    bool succeeded = false;
    long status = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The test's local Answers are gone by now, while callbacks still hold references to them. No
    // frame runs between the end of the test body and cancelAll, so a request still in flight
    // cannot write to a dead Answer, neither now nor in the next test.
    void TearDown() override {
        client().cancelAll();
        client().setConnectTimeout(5000ms);
        // One test lowers this limit to 300 ms, and the shared client would carry that over.
        client().setTotalTimeout(15000ms);
    }

    HttpClient& client() { return HttpClient::instance(); }

    /// A request whose answer lands in `answer`; the caller keeps the returned reference.
    RefPtr<HttpRequest> makeRequest(HttpRequest::Method method, const std::string& url, Answer& answer,
                                    std::string body = "", std::string tag = "POST Request") {
        RefPtr<HttpRequest> request = HttpRequest::create();
        request->setMethod(method);
        request->setUrl(url);
        request->setBody(std::move(body));
        request->setTag(std::move(tag));
        // The callback keeps a reference to the Answer, which must stay at its address until the
        // request is answered or cancelled.
        request->setCallback([&answer](HttpResponse& response) {
            answer.arrived = true;
            answer.succeeded = response.isSucceeded();
            answer.status = response.getStatusCode();
            answer.body = response.getBody();
            answer.error = response.getErrorText();
            answer.tag = response.getRequest()->getTag();
            // Recorded to show that the callback runs on the thread that turns the frames and not
            // on a network thread.
            answer.thread = std::this_thread::get_id();
        });
        return request;
    }

    /// Runs frames (answers are delivered only there) until `done` holds or five seconds pass.
    bool runFramesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        // The condition is checked before the first frame, so no frame runs if it already holds.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine::Director::instance().mainLoop(1.0f / 60.0f);
            // Real time has to pass for the transfers to progress; the step of 1/60 given to
            // mainLoop does not wait by itself.
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    void runFramesFor(std::chrono::milliseconds duration) {
        auto end = std::chrono::steady_clock::now() + duration;
        // The five-second limit of runFramesUntil applies here too, so longer durations would be
        // cut short. Its result is of no interest, as the condition is just the clock.
        runFramesUntil([&] { return std::chrono::steady_clock::now() > end; });
    }

    // Each test gets a server of its own, so received() lists only the requests of that test.
    LoopbackHttpServer m_server;
};

TEST_F(HttpClientTest, APostSendsEveryBodyByteAndReceivesEveryAnswerByte) {
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end: 9 characters, the zero byte and 8 more make 18.
    const std::string body("name=zerb\0&high=12", 18);
    Answer echo, ok;
    RefPtr<HttpRequest> echoRequest =
        makeRequest(HttpRequest::Method::Post, m_server.url("/echo"), echo, body);
    RefPtr<HttpRequest> okRequest = makeRequest(HttpRequest::Method::Post, m_server.url("/ok"), ok, "x");
    client().send(echoRequest.get());
    client().send(okRequest.get());
    ASSERT_TRUE(runFramesUntil([&] { return echo.arrived && ok.arrived; }));

    EXPECT_TRUE(echo.succeeded);
    EXPECT_EQ(echo.status, 200);
    EXPECT_EQ(echo.body, body);
    EXPECT_EQ(echo.error, "");
    EXPECT_EQ(echo.tag, "POST Request");
    EXPECT_EQ(echo.thread, std::this_thread::get_id());
    EXPECT_EQ(ok.body, std::string("zero\0bytes\0kept!", 16));
    // A delivered answer takes its request off the pending count.
    EXPECT_EQ(client().getPendingCount(), 0u);

    std::vector<LoopbackHttpServer::ReceivedRequest> received = m_server.received();
    ASSERT_EQ(received.size(), 2u);
    for (const auto& request : received) {
        EXPECT_EQ(request.method, "POST");
    }
}

TEST_F(HttpClientTest, AnEmptyPostAndAGetSendNoBody) {
    Answer post, get;
    RefPtr<HttpRequest> postRequest = makeRequest(HttpRequest::Method::Post, m_server.url("/echo"), post);
    RefPtr<HttpRequest> getRequest = makeRequest(HttpRequest::Method::Get, m_server.url("/empty"), get);
    getRequest->setHeaders({"X-Zerb: 1"});
    client().send(postRequest.get());
    client().send(getRequest.get());
    ASSERT_TRUE(runFramesUntil([&] { return post.arrived && get.arrived; }));

    EXPECT_TRUE(post.succeeded);
    EXPECT_EQ(post.body, "");
    EXPECT_TRUE(get.succeeded);
    EXPECT_EQ(get.body, "");
    // The two requests may arrive in either order, so the path tells them apart.
    for (const auto& request : m_server.received()) {
        EXPECT_EQ(request.body, "");
        if (request.path == "/echo") {
            EXPECT_EQ(request.method, "POST");
            // A POST without a body must still announce a length of 0.
            EXPECT_NE(request.headers.find("Content-Length: 0"), std::string::npos);
        } else {
            EXPECT_EQ(request.method, "GET");
            EXPECT_NE(request.headers.find("X-Zerb: 1"), std::string::npos);
        }
    }
}

TEST_F(HttpClientTest, ServerErrorsCompleteTheExchangeAndBrokenTransfersFail) {
    // Only the stalled request depends on this limit; it is set before sending and keeps the test
    // short.
    client().setTotalTimeout(300ms);
    struct Case {
        const char* name;
        std::string url;
        bool succeeded;
        long status;
        std::string body;
    };
    // Success means that the exchange was completed, whatever the status, so 500 and 404 succeed
    // and bring their bodies. The status is 0 when no answer came at all. A transfer cut off in
    // the body fails, but keeps its status of 200 and the ten bytes that had arrived.
    const std::vector<Case> cases = {
        {"server error", m_server.url("/error"), true, 500, "broken"},
        {"not found", m_server.url("/missing"), true, 404, "no such page"},
        {"refused connection", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/ok",
         false, 0, ""},
        {"stalled beyond the time-out", m_server.url("/stall"), false, 0, ""},
        {"closed in the middle of the body", m_server.url("/truncated"), false, 200, "0123456789"},
        {"no address", "", false, 0, ""},
    };
    // Sized once and never grown: the callbacks hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<Answer> answers(cases.size());
    std::vector<RefPtr<HttpRequest>> requests;
    for (size_t i = 0; i < cases.size(); ++i) {
        requests.push_back(makeRequest(HttpRequest::Method::Post, cases[i].url, answers[i], "a=1"));
        client().send(requests.back().get());
    }
    ASSERT_TRUE(runFramesUntil([&] {
        return std::all_of(answers.begin(), answers.end(),
                           [](const Answer& answer) { return answer.arrived; });
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(answers[i].succeeded, cases[i].succeeded);
        EXPECT_EQ(answers[i].status, cases[i].status);
        EXPECT_EQ(answers[i].body, cases[i].body);
        // The error text is empty exactly when the exchange succeeded, so a 500 has none.
        EXPECT_EQ(answers[i].error.empty(), cases[i].succeeded) << answers[i].error;
    }
}

TEST_F(HttpClientTest, RequestsInFlightAreAnsweredIndependentlyAndInParallel) {
    Answer slow, fast;
    RefPtr<HttpRequest> slowRequest =
        makeRequest(HttpRequest::Method::Post, m_server.url("/slow"), slow, "uid=1", "ranking");
    RefPtr<HttpRequest> fastRequest =
        makeRequest(HttpRequest::Method::Post, m_server.url("/echo"), fast, "uid=2", "reward");
    client().send(slowRequest.get());
    client().send(fastRequest.get());

    // The slow answer takes 300 ms; the other one must not wait behind it.
    ASSERT_TRUE(runFramesUntil([&] { return fast.arrived; }));
    // The slow request was sent first, so a client that worked through its requests one by one
    // would have answered it already.
    EXPECT_FALSE(slow.arrived);
    EXPECT_EQ(fast.tag, "reward");
    EXPECT_EQ(fast.body, "uid=2");
    ASSERT_TRUE(runFramesUntil([&] { return slow.arrived; }));
    EXPECT_EQ(slow.tag, "ranking");
    EXPECT_TRUE(slow.succeeded);
}

TEST_F(HttpClientTest, AnswersWaitForAFrameAndTheClientKeepsTheRequestAliveUntilThen) {
    Answer answer;
    // The returned RefPtr is a temporary that dies at the end of this statement. The raw pointer
    // stays valid through the pool's reference, so send has to come before the pool is drained.
    HttpRequest* request = makeRequest(HttpRequest::Method::Post, m_server.url("/ok"), answer).get();
    // Only the autorelease pool and the client hold the request now; draining the pool leaves
    // the client's reference.
    client().send(request);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(request->getReferenceCount(), 1);

    // Long enough for a local answer to come in, but no frame runs meanwhile, so the callback must
    // not have been called.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(answer.arrived) << "answers are delivered by the frame loop only";
    ASSERT_TRUE(runFramesUntil([&] { return answer.arrived; }));
    EXPECT_TRUE(answer.succeeded);
}

TEST_F(HttpClientTest, ACancelledRequestIsNeverAnsweredAndIsReleasedAtOnce) {
    Answer stalled, slow, kept;
    RefPtr<HttpRequest> stalledRequest =
        makeRequest(HttpRequest::Method::Post, m_server.url("/stall"), stalled);
    RefPtr<HttpRequest> slowRequest = makeRequest(HttpRequest::Method::Post, m_server.url("/slow"), slow);
    RefPtr<HttpRequest> keptRequest = makeRequest(HttpRequest::Method::Post, m_server.url("/slow"), kept);
    for (HttpRequest* request : {stalledRequest.get(), slowRequest.get(), keptRequest.get()}) {
        client().send(request);
    }
    // With the pool's references gone, each request is held by its RefPtr here and by the client.
    // A count of 1 after cancel thus shows that the client let go at once, without waiting for the
    // transfer or a frame.
    engine::AutoreleasePool::instance().drain();
    client().cancel(stalledRequest.get());
    client().cancel(slowRequest.get());
    // Cancelling a second time must change nothing; another release would spoil the count checked
    // below.
    client().cancel(slowRequest.get());
    EXPECT_EQ(stalledRequest->getReferenceCount(), 1);
    EXPECT_EQ(slowRequest->getReferenceCount(), 1);
    EXPECT_EQ(client().getPendingCount(), 1u);

    ASSERT_TRUE(runFramesUntil([&] { return kept.arrived; }));
    // The kept request has the same delay as the cancelled slow one and was sent last, so a few
    // more frames would bring out an answer that escaped the cancel.
    runFramesFor(100ms);
    EXPECT_FALSE(stalled.arrived);
    EXPECT_FALSE(slow.arrived);
}

TEST_F(HttpClientTest, ACallbackMayCancelOrSendOtherRequests) {
    Answer first, second, cancelled;
    RefPtr<HttpRequest> secondRequest = makeRequest(HttpRequest::Method::Post, m_server.url("/ok"), second);
    RefPtr<HttpRequest> cancelledRequest =
        makeRequest(HttpRequest::Method::Post, m_server.url("/slow"), cancelled);
    RefPtr<HttpRequest> firstRequest = HttpRequest::create();
    firstRequest->setMethod(HttpRequest::Method::Post);
    firstRequest->setUrl(m_server.url("/ok"));
    // This runs while the client is delivering an answer, so cancel and send have to work from
    // inside that delivery.
    firstRequest->setCallback([&](HttpResponse&) {
        first.arrived = true;
        client().cancel(cancelledRequest.get());
        client().send(secondRequest.get());
    });
    // Sent first, but /slow takes 300 ms and /ok does not, so this request should still be in
    // flight when the callback cancels it.
    client().send(cancelledRequest.get());
    client().send(firstRequest.get());
    ASSERT_TRUE(runFramesUntil([&] { return second.arrived; }));
    // Outlasts the 300 ms of /slow, so an answer that was not held back would show up.
    runFramesFor(400ms);
    EXPECT_TRUE(first.arrived);
    EXPECT_FALSE(cancelled.arrived);
}

TEST_F(HttpClientTest, SendingARequestThatIsInFlightIsRefused) {
    Answer answer;
    RefPtr<HttpRequest> request = makeRequest(HttpRequest::Method::Post, m_server.url("/ok"), answer);
    zerbtest::LogCapture log;
    client().send(request.get());
    // The same request object must not be in flight twice: the second send is logged and dropped,
    // and the pending count stays at 1.
    client().send(request.get());
    EXPECT_EQ(log.count("already in flight"), 1u);
    EXPECT_EQ(client().getPendingCount(), 1u);
    ASSERT_TRUE(runFramesUntil([&] { return answer.arrived; }));
    // Counted after the answer has arrived, to show that the refused send did not reach the server
    // either.
    EXPECT_EQ(m_server.received().size(), 1u);
}

TEST_F(HttpClientTest, ShutdownWithRequestsInFlightJoinsPromptlyAndTheClientStartsAgain) {
    Answer stalled, later;
    RefPtr<HttpRequest> stalledRequest =
        makeRequest(HttpRequest::Method::Post, m_server.url("/stall"), stalled);
    client().send(stalledRequest.get());
    // Gives the request time to get under way, so that shutdown meets a transfer that is really
    // stalled.
    runFramesFor(50ms);

    auto start = std::chrono::steady_clock::now();
    client().shutdown();
    // Two seconds are far below the total time-out of 15 seconds that the fixture restores, so
    // shutdown must break off the stalled transfer and not wait for it to expire.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(client().getPendingCount(), 0u);
    // Only the test's own RefPtr is left; the client has given up its reference without calling
    // back.
    EXPECT_EQ(stalledRequest->getReferenceCount(), 1);

    RefPtr<HttpRequest> laterRequest = makeRequest(HttpRequest::Method::Post, m_server.url("/ok"), later);
    // No separate start is needed after a shutdown: sending is enough to bring the client back to
    // work.
    client().send(laterRequest.get());
    ASSERT_TRUE(runFramesUntil([&] { return later.arrived; }));
    EXPECT_TRUE(later.succeeded);
    // Frames have run since the shutdown, and the request dropped by it still gets no answer.
    EXPECT_FALSE(stalled.arrived);
}

} // namespace
