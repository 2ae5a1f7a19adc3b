#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// The clipboard history, the preferences and the logs are for the user alone: whatever
// the umask, Snipwell's folders are 0700 and its files 0600, so other users of the
// machine cannot read them.
namespace PrivateFiles {

// Read and write for the owner only: pass it to QFile::open when a file may be created.
constexpr QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the folder and whichever of its parents are missing, each created one 0700
// (existing ones are left as they are). False when it cannot be created.
bool makeFolder(const QString &path);

// Takes the group's and others' access away from each path that exists and, below a
// folder, from everything in it. Returns how many files and folders it changed.
int tighten(const QStringList &paths);

} // namespace PrivateFiles
