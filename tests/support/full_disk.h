#pragma once
// Folders and files that refuse writes as a real system does, for the tests
// of failed saves. Run as root (as the suite runs here and in CI), they are
// real: a small file system of its own (tmpfs) mounted on the folder and
// filled to its last octet, and a file bind-mounted onto itself, which the
// system will not replace (EBUSY). Without the right to mount, or with
// MARENTIX_TEST_INJECTED_FAULTS=1 in the environment, the program's one
// whole-file writer is told to fail below the folder in the same way
// (Modulo1::InjectWriteFault).

#include <QString>

namespace TestSupport {

class FullDisk
{
public:
    // An empty small file system on `folder` (made when missing); what the
    // test writes there before fill() is kept. The folder's earlier contents
    // are hidden until the object goes.
    explicit FullDisk(const QString &folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // No room is left: every further write below the folder fails.
    void fill();
    // True for a real file system, false for the injected fault.
    bool real() const { return m_mounted; }
    // For a test's message: "tmpfs" or "injected".
    const char *how() const { return m_mounted ? "tmpfs" : "injected"; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A file that stays as it is, however it is written: its final replacement
// fails after the new content was written beside it.
class BusyFile
{
public:
    explicit BusyFile(const QString &path);
    ~BusyFile();
    BusyFile(const BusyFile &) = delete;
    BusyFile &operator=(const BusyFile &) = delete;
    bool real() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace TestSupport
