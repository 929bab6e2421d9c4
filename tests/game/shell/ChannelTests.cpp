/*
 * Checks the channel itself: send() appends a message under the lock, and recv() hands out the
 * oldest one or null. The two treat a held lock differently, since send() waits for it while
 * recv() returns null at once. A null therefore means either an empty list or a busy lock, and a
 * reader has to try again later. The list and the lock are static, so all tests share them.
 */
#include "Channel.h"

#include "../GameProcessReset.h"
#include "ChannelLockHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class ChannelTest : public testing::Test {
protected:
    // Reset on both sides, so that no message passes from one test to the next or on to other
    // fixtures.
    void SetUp() override { resetGameProcess(); }
    void TearDown() override { resetGameProcess(); }
};

TEST_F(ChannelTest, MessagesComeOutInSendingOrderWithTheirFields)
{
    Channel::send(ChannelDataType::GoldGrant, 50);
    Channel::send(ChannelDataType::EventRequest, 3, "OrderSuccess");
    Channel::send(ChannelDataType::StarGrant, 2);

    auto first = Channel::recv();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, ChannelDataType::GoldGrant);
    EXPECT_EQ(first->value, 50);
    EXPECT_EQ(first->text, "");
    auto second = Channel::recv();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, ChannelDataType::EventRequest);
    EXPECT_EQ(second->value, 3);
    EXPECT_EQ(second->text, "OrderSuccess");
    auto third = Channel::recv();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->type, ChannelDataType::StarGrant);
    EXPECT_EQ(Channel::recv(), nullptr);
}

TEST_F(ChannelTest, RecvOnAnEmptyListGivesNull)
{
    EXPECT_EQ(Channel::recv(), nullptr);
}

TEST_F(ChannelTest, RecvDoesNotWaitWhileAnotherThreadHoldsTheLock)
{
    Channel::send(ChannelDataType::GoldGrant, 1);

    ChannelLockHolder holder;
    // The lock is taken elsewhere: the message waits, and this call must return at once.
    EXPECT_EQ(Channel::recv(), nullptr);
    holder.release();

    auto message = Channel::recv();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->value, 1);
}

TEST_F(ChannelTest, SendFromAnotherThreadWhileTheLockIsHeldLandsAfterRelease)
{
    std::atomic<bool> started{false};
    // Declared outside the block because it can be joined only after the guard is gone; a join
    // inside would wait for a sender that is itself waiting for the lock.
    std::thread sender;
    {
        std::lock_guard guard(Channel::lock);
        sender = std::thread([&] {
            started = true;
            Channel::send(ChannelDataType::StarGrant, 7);
        });
        while (!started)
            std::this_thread::yield();
        // Reading the list directly is fine here, as this thread holds the lock. Whether the
        // sender is already waiting in send() or just about to call it, nothing can have been
        // added.
        EXPECT_TRUE(Channel::msgList.empty());
    }
    sender.join();
    auto message = Channel::recv();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type, ChannelDataType::StarGrant);
    EXPECT_EQ(message->value, 7);
}

TEST_F(ChannelTest, ManySendersLoseNothingAndKeepEachSendersOrder)
{
    constexpr int kSenders = 4;
    constexpr int kPerSender = 500;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([s] {
            // The value carries sender and index: message 37 of sender 2 is 20037. With 500
            // messages each, the index never runs into the sender's part.
            for (int i = 0; i < kPerSender; ++i)
                Channel::send(ChannelDataType::GoldGrant, s * 10000 + i);
        });
    std::vector<int> nextOf(kSenders, 0);
    int received = 0;
    // The main thread drains while the senders run, as the dispatcher would.
    while (received < kSenders * kPerSender) {
        auto message = Channel::recv();
        // Null may just mean that a sender holds the lock, so the loop ends by counting 4 * 500
        // messages and not at the first null.
        if (!message) {
            std::this_thread::yield();
            continue;
        }
        int sender = static_cast<int>(message->value / 10000);
        int index = static_cast<int>(message->value % 10000);
        // Senders may interleave freely, but each one's indexes must arrive as 0, 1, 2 and so on;
        // a lost, doubled or swapped message breaks the sequence.
        ASSERT_EQ(index, nextOf[sender]);
        ++nextOf[sender];
        ++received;
    }
    for (std::thread& t : senders)
        t.join();
    EXPECT_EQ(Channel::recv(), nullptr);
}

} // namespace
