/*
 * Checks how a first start listens under a title and a later start passes its arguments to it. Two
 * of the tests run the listener in a child process, which reports through lines on its standard
 * output and its exit code. The parent must read "listening" before it goes on, or it could become
 * the listener itself.
 */
#include "SingleInstanceChannel.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Listens for the title in args[0] and prints what a later start hands over.
TVX_CHILD_ROUTINE(channelListener)
{
    SingleInstanceChannel channel(args.value(0));
    if (channel.handOverOrListen({}) != SingleInstanceChannel::Outcome::Listening)
        return 2;
    QStringList received;
    QObject::connect(&channel, &SingleInstanceChannel::commandLineReceived,
        [&received](const QStringList &arguments) { received = arguments; });
    std::printf("listening\n");
    // Output to a pipe is buffered in blocks, so without the flush the parent would keep waiting
    // for this line. It is printed after the connect, so nothing is sent before the handler is in
    // place.
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    // The time limit ends the child even if nobody calls; it then prints "got" without arguments
    // and the parent's comparison fails.
    while (received.isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("got %s\n", qPrintable(received.join('|')));
    return 0;
}

QString uniqueTitle()
{
    // A fresh UUID keeps the test apart from other runs that use the same socket folder.
    return "Kanal-Test " + QUuid::createUuid().toString();
}

TEST(SingleInstanceChannel, LaterStartHandsItsArgumentsToTheRunningCopy)
{
    const QString title = uniqueTitle();
    const auto listener = testsupport::startChild("channelListener", { title });
    ASSERT_EQ(testsupport::readChildLine(listener), "listening");

    SingleInstanceChannel second(title);
    EXPECT_EQ(second.handOverOrListen({ "/DATE=dd.mm.yy", "Filme ä.tx2db" }),
        SingleInstanceChannel::Outcome::HandedOver);
    EXPECT_FALSE(second.isListening());
    EXPECT_EQ(testsupport::readChildLine(listener), "got /DATE=dd.mm.yy|Filme ä.tx2db");
    EXPECT_EQ(testsupport::waitChild(listener), 0);
}

TEST(SingleInstanceChannel, CopyThatWasKilledLeavesNoGuardBehind)
{
    const QString title = uniqueTitle();
    const auto listener = testsupport::startChild("channelListener", { title });
    ASSERT_EQ(testsupport::readChildLine(listener), "listening");
    // A killed process runs no destructors, so its socket file stays behind. The next start has to
    // notice that nobody answers there and take over the title.
    testsupport::killChild(listener);

    SingleInstanceChannel next(title);
    ASSERT_TRUE(QFile::exists(next.socketPath())); // the dead copy's socket is still there
    EXPECT_EQ(next.handOverOrListen({}), SingleInstanceChannel::Outcome::Listening);
    EXPECT_TRUE(next.isListening());
    next.close();
    EXPECT_FALSE(QFile::exists(next.socketPath()));
}

TEST(SingleInstanceChannel, TitlesAreGuardedApart)
{
    SingleInstanceChannel first(uniqueTitle());
    SingleInstanceChannel other(uniqueTitle());
    EXPECT_EQ(first.handOverOrListen({}), SingleInstanceChannel::Outcome::Listening);
    EXPECT_EQ(other.handOverOrListen({}), SingleInstanceChannel::Outcome::Listening);
    EXPECT_NE(first.socketPath(), other.socketPath());
}

} // namespace
