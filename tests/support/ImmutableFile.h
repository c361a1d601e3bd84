#pragma once

#include <QString>

// The immutable attribute on a file, as chattr +i sets it: nobody, root included, can then
// delete, rename or replace the file. Set through an open descriptor by the constructor and
// cleared again by the destructor at the latest, however the test ends: a temporary folder
// that still holds such a file cannot be removed.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    // Why the attribute could not be set (the file system or the process's rights refuse
    // it), empty when it is set.
    QString refusal() const { return refused; }
    // Takes the attribute away: the obstacle is gone. False when it stays.
    bool clear();

private:
    bool setFlag(bool on);

    QString path;
    QString refused;
    bool set = false;
};
