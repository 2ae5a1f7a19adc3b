// Showing a file in the file manager over a private session bus: a file manager service
// that records what it was asked to show, and none at all.
#include "library/FileManager.h"

#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// What a file manager offers on the bus, keeping the addresses it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList &uris, const QString &)
    {
        shown += uris;
    }
};

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bus.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        ASSERT_TRUE(m_bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(u"caller"_qs);
        QDBusConnection::disconnectFromBus(u"file manager"_qs);
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

    QProcess m_bus;
    QString m_address;
};

} // namespace

// Guards against: the file's folder opened although a file manager could select the file,
// and nothing at all shown when no file manager is on the bus (or no bus).
TEST_F(FileManagerTest, theFileManagerSelectsTheFileElseItsFolderOpens)
{
    const QString path = u"/tmp/some folder/report #1.pdf"_qs;
    const QDBusConnection caller = QDBusConnection::connectToBus(m_address, u"caller"_qs);
    ASSERT_TRUE(caller.isConnected());
    int folders = 0;

    FileManager::showItem(caller, path, [&] { ++folders; });
    EXPECT_TRUE(waitUntil([&] { return folders == 1; })) << "no file manager: the folder opens";

    FakeFileManager fake;
    QDBusConnection service = QDBusConnection::connectToBus(m_address, u"file manager"_qs);
    ASSERT_TRUE(service.registerObject(u"/org/freedesktop/FileManager1"_qs, &fake, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(service.registerService(u"org.freedesktop.FileManager1"_qs));
    FileManager::showItem(caller, path, [&] { ++folders; });
    EXPECT_TRUE(waitUntil([&] { return !fake.shown.isEmpty(); }));
    EXPECT_EQ(fake.shown, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(folders, 1) << "a file manager that answered opens no folder too";

    FileManager::showItem(QDBusConnection(u"not connected"_qs), path, [&] { ++folders; });
    EXPECT_EQ(folders, 2) << "without a bus the folder opens at once";
}

#include "FileManagerTest.moc"
