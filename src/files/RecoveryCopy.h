#pragma once

// The recovery copy of a project with unsaved changes: the project file as Save would write it,
// kept in a private folder of the user's while the program runs, so that a crash, a killed
// session or a power cut loses at most the last few seconds of work. Each running program keeps
// its own copy and holds a lock beside it; a copy whose lock nobody holds was left by a program
// that did not close normally.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;
class Session;

namespace Recovery {

// What a copy tells about itself beside the project.
struct CopyFacts {
    QString OriginalFile; // where the project was opened from or last saved; empty when never saved
    QString ProjectName;  // the project's own name (Step 1)
    QDateTime Changed;    // when the copy was written, UTC
    qint64 ProcessId = 0; // the program that wrote it
};

// The copies' folder: $XDG_STATE_HOME/Korvale/Vantoro/recovery (~/.local/state/...) on Linux, the
// application data folder elsewhere.
QString DefaultFolder();

// The copy of `project` (a project file's bytes): the facts go into the file's FILE INFO section,
// whose lines the project file reader skips, so the copy opens like any project file. A SHA-256
// of the project shows a copy cut short or changed.
QByteArray CopyBytes(const QByteArray& project, const CopyFacts& facts);

// The facts of the copy at `path`; false with a short reason when it is no complete copy.
bool ReadCopy(const QString& path, CopyFacts& facts, QString& problem);

// This program's copy: a file of its own in `folder`, named after the process.
class OwnCopy {
public:
    explicit OwnCopy(QString folder);
    // The program ends normally: its copy goes.
    ~OwnCopy();
    OwnCopy(const OwnCopy&) = delete;
    OwnCopy& operator=(const OwnCopy&) = delete;

    // Writes the project as Save would write it now, unless the copy already holds exactly that.
    // False, with Error(), when it could not be written; an older copy then stays as it was.
    bool Write(Session& session);
    // Removes the copy and the lock beside it.
    void Remove();

    QString Path() const { return path_; }
    QString Folder() const { return folder_; }
    QString Error() const { return error_; }

private:
    bool Prepare();

    QString folder_;
    QString path_;
    QString error_;
    std::unique_ptr<QLockFile> lock_;
    QByteArray written_; // the project part of the copy on disk
};

// A copy left by a program that is no longer running. This process holds its lock while it
// decides, so a second program starting at the same time does not offer it too.
struct LeftCopy {
    QString Path;
    CopyFacts Facts;
    QString Problem; // why it cannot be read; empty when it can
    std::shared_ptr<QLockFile> Lock;
};

// The copies in `folder` whose program has ended, the newest first.
std::vector<LeftCopy> FindLeftCopies(const QString& folder);

// Removes a left copy and its lock.
void Discard(LeftCopy& copy);

// Renames a copy that cannot be read to "NAME.damaged" beside it, where it is never offered again;
// gives the new path, empty when it could not be moved.
QString SetAside(LeftCopy& copy);

// The extension of a copy, as the project file's.
inline constexpr char kCopySuffix[] = ".KRVLEProj";

} // namespace Recovery
