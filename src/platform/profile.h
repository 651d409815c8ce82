#pragma once
// Profile (INI) files, one value at a time, read and written the way Windows'
// profile-string functions do, so that a file written by either side reads the
// same on the other.
//
// What the reader accepts:
// - "[name]" lines open a section; "key=value" lines inside it hold the values.
//   Blanks around names and values are ignored, and so is one pair of quotes
//   (single or double) that encloses a whole value.
// - Section and key names match ignoring letter case (ASCII and the letters of
//   Windows-1252). When a name occurs twice, the first section of that name and
//   the first key inside it count.
// - Windows-1252 text; a file that starts with a UTF-8 byte-order mark is
//   UTF-8 throughout. CR LF or LF line ends.
// - Blank lines, comments (";") and lines before the first section are
//   skipped; a line without "=" counts as a key with an empty value, as on
//   Windows. The writer keeps every line that it does not change, byte for
//   byte except that every line ends in CR LF.
// - Any other bytes: read in time linear in the file's size, without error.
// - A file larger than 1 MB is not a profile file: it reads as a file that
//   cannot be read (every value missing), and writes to it fail.
//
// Paths may use "\" as a folder separator. Names and values pass through the
// Windows-1252 code page, so a character outside it reads and writes as "?".

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Copies the value of key in section of the file at path into buffer, cut to
// bufferSize - 1 characters, and returns the number of characters copied. A
// missing file, section or key gives defaultValue (cut the same way); a key
// with an empty value gives the empty text and 0.
int getPrivateProfileString(const QString &section, const QString &key,
                            const QString &defaultValue, QString &buffer,
                            int bufferSize, const QString &path);

// The values of several keys of one section, read from one version of the
// file, each as getPrivateProfileString copies it into a buffer of bufferSize.
QStringList getPrivateProfileStrings(const QString &section, const QStringList &keys,
                                     const QString &defaultValue, int bufferSize,
                                     const QString &path);

// The text that value, once written, reads back as: cut at a NUL, through
// the code page, without line breaks, without blanks at its ends and
// without one pair of quotes around it.
QString profileValueAsRead(const QString &value);

// The value that reads back exactly as written: value without all that the
// reader would leave out of it, such as blanks inside enclosing quotes.
QString profileValueThatReadsBack(const QString &value);

// Sets key in section of the file at path to value: in place when the key
// exists (its spelling and position stay), else as a new line after the last
// key of the section, or in a new section (after a blank line) at the end of
// the file. Creates a missing file but never a missing folder. The file is
// replaced in one step, through a temporary file ".<name>.<process id>.tmp"
// beside it: killing the program never leaves a partly written file, and the
// first write of that file by each process removes such files of processes
// that are gone. The new file is on the disk before the call returns.
// A value is written on one line: its carriage returns and line feeds are
// left out. Returns false, with nothing changed, when a section or key name
// holds a line break, when the file cannot be written or would grow past the
// size that is read; also when the new file is in place but its folder could
// not be flushed, so that it may not survive a power cut.
bool writePrivateProfileString(const QString &section, const QString &key,
                               const QString &value, const QString &path);

// One value of a profile file.
struct ProfileValue {
    QString section;
    QString key;
    QString value;
};

// How far the file is safe when a write returns.
enum class Durability {
    // On the disk: it survives a power cut.
    Synced,
    // Whole when the program is killed, but left to the system to write out
    // (started once the event loop is idle): a power cut may lose it. Much
    // faster, for files whose loss does no harm.
    Unsynced,
};

// Sets several values, in order, in one replacement of the file, with the
// same result as that many single writes: either all of them are written
// or, when the file cannot be written, none.
bool writePrivateProfileStrings(const QList<ProfileValue> &values, const QString &path,
                                Durability durability = Durability::Synced);

} // namespace platform
