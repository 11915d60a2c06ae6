/*
 * Unpacks a cabinet held in memory into an open folder, and tells how many files it holds and how
 * large they are. MakeSystem fills libmspack's callback table with the functions here, which read
 * the cabinet from a byte array and create output files relative to a folder descriptor.
 * Decompressor owns the library's objects for the length of one call. ExtractCabinet writes the
 * entries under temporary names first, then makes the folders, then renames the files into place,
 * so a damaged entry is met before a target is touched.
 */
#include "installer/Cabinet.h"

#include "codec/Win1250.h"

#include "installer/InstallerNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mspack.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace installer {
namespace {

// libmspack sees the cabinet under this name only; every other name it opens
// is an output file, created new.
constexpr char MemoryCabinetName[] = "\x01payload";

// One open handle as libmspack sees it: either memory is set and the cabinet is read, or fd is set
// and a new file is written. Read and Seek refuse a handle without memory, Write one without a
// descriptor.
struct File {
    const QByteArray* memory = nullptr;
    qint64 position = 0;
    int fd = -1;
};

// base has to stay the first member: libmspack hands Open a pointer to it, and Open casts that
// back to System to reach cabinet and folder.
struct System {
    mspack_system base;
    const QByteArray* cabinet;
    int folder; // output files are made in it
};

mspack_file* Open(mspack_system* self, const char* filename, int mode)
{
    auto* sys = reinterpret_cast<System*>(self);
    if (std::strcmp(filename, MemoryCabinetName) == 0) {
        if (mode != MSPACK_SYS_OPEN_READ)
            return nullptr;
        auto* f = new File;
        f->memory = sys->cabinet;
        return reinterpret_cast<mspack_file*>(f);
    }
    if (mode != MSPACK_SYS_OPEN_WRITE)
        return nullptr;
    if (sys->folder < 0)
        return nullptr;
    // O_EXCL fails on a name that exists, a link included, so an entry is not written into
    // something already there. Mode 0600 holds until ExtractCabinet sets the final one.
    const int fd = ::openat(sys->folder, filename, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    auto* f = new File;
    f->fd = fd;
    return reinterpret_cast<mspack_file*>(f);
}

void Close(mspack_file* file)
{
    auto* f = reinterpret_cast<File*>(file);
    if (f->fd >= 0)
        ::close(f->fd);
    delete f;
}

int Read(mspack_file* file, void* buffer, int bytes)
{
    auto* f = reinterpret_cast<File*>(file);
    if (!f->memory || bytes < 0)
        return -1;
    // The request is cut to what is left: with 100 bytes, position 90 and 32 asked for, n is 10,
    // and the next call returns 0, the end of the file.
    const qint64 left = f->memory->size() - f->position;
    const int n = int(std::min<qint64>(bytes, std::max<qint64>(left, 0)));
    if (n > 0)
        std::memcpy(buffer, f->memory->constData() + f->position, size_t(n));
    f->position += n;
    return n;
}

int Write(mspack_file* file, void* buffer, int bytes)
{
    auto* f = reinterpret_cast<File*>(file);
    if (f->fd < 0 || bytes < 0)
        return -1;
    const char* p = static_cast<const char*>(buffer);
    int done = 0;
    // write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from done.
    while (done < bytes) {
        const ssize_t n = ::write(f->fd, p + done, size_t(bytes - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += int(n);
    }
    return done;
}

int Seek(mspack_file* file, off_t offset, int mode)
{
    auto* f = reinterpret_cast<File*>(file);
    if (!f->memory)
        return -1;
    qint64 base = 0;
    switch (mode) {
    case MSPACK_SYS_SEEK_START: base = 0; break;
    case MSPACK_SYS_SEEK_CUR: base = f->position; break;
    case MSPACK_SYS_SEEK_END: base = f->memory->size(); break;
    default: return -1;
    }
    const qint64 target = base + qint64(offset);
    // A target equal to the size is allowed, as a seek to the end needs it; a Read from there
    // returns 0.
    if (target < 0 || target > f->memory->size())
        return -1;
    f->position = target;
    return 0;
}

off_t Tell(mspack_file* file)
{
    return off_t(reinterpret_cast<File*>(file)->position);
}

void Message(mspack_file*, const char*, ...) {}
void* Alloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void Free(void* p) { std::free(p); }
// libmspack passes the source first, the reverse of memmove's order.
void Copy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

// Without a folder, Open refuses output files, so counting and sizing cannot write any. Only the
// pointer to cabinet is kept: the bytes must outlive the System.
System MakeSystem(const QByteArray* cabinet, int folder = -1)
{
    System sys{};
    sys.base.open = Open;
    sys.base.close = Close;
    sys.base.read = Read;
    sys.base.write = Write;
    sys.base.seek = Seek;
    sys.base.tell = Tell;
    sys.base.message = Message;
    sys.base.alloc = Alloc;
    sys.base.free = Free;
    sys.base.copy = Copy;
    sys.base.null_ptr = nullptr;
    sys.cabinet = cabinet;
    sys.folder = folder;
    return sys;
}

// Has to be declared after its System, as the callers do: the destructor still calls through that
// table.
struct Decompressor {
    explicit Decompressor(System* sys)
        : d(mspack_create_cab_decompressor(&sys->base))
    {
    }
    ~Decompressor()
    {
        // The cabinet goes before the decompressor that made it. It may be set even when open()
        // returned false, and is closed here then too.
        if (d && cab)
            d->close(d, cab);
        if (d)
            mspack_destroy_cab_decompressor(d);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // The cabinet opened, one cabinet only (no set spanning several files).
    bool open()
    {
        if (!d)
            return false;
        cab = d->open(d, MemoryCabinetName);
        return cab && !cab->next && !cab->prevcab && !cab->nextcab;
    }

    mscab_decompressor* d = nullptr;
    mscabd_cabinet* cab = nullptr;
};

QString EntryName(const mscabd_file* file)
{
    const QByteArray raw(file->filename);
    if (file->attribs & MSCAB_ATTRIB_UTF_NAME)
        return QString::fromUtf8(raw);
    return codec::DecodeWin1250(raw);
}

// The folder relative (below folder) opened, made where missing; invalid
// when a component is a link or not a folder. Made folders go to created.
OpenFolder MakeRealFolder(const OpenFolder& folder, const QString& relative, QStringList& created)
{
    OpenFolder current = folder.duplicate();
    QString rel;
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        rel += (rel.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (current.kindOf(part) == OpenFolder::Kind::Missing) {
            if (!current.makeFolder(part))
                return {};
            created.append(rel);
        }
        current = current.openChild(part);
        if (!current.isOpen())
            return {};
    }
    return current;
}

} // namespace

std::optional<QString> SafeEntryPath(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    QString path = name;
    // Comes before the checks, so that they see one separator only: "pomoc\index.html" turns into
    // "pomoc/index.html", and "a\..\b" is refused by its ".." part.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')) || (path.size() >= 2 && path[1] == QLatin1Char(':')))
        return std::nullopt;
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    // split keeps empty parts, so "a//b" and a name ending in "/" are refused here as well.
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
    return path;
}

int CabinetFileCount(const QByteArray& cabinet)
{
    System sys = MakeSystem(&cabinet);
    Decompressor dec(&sys);
    if (!dec.open())
        return -1;
    int count = 0;
    for (const mscabd_file* f = dec.cab->files; f; f = f->next)
        ++count;
    return count;
}

std::optional<QList<qint64>> CabinetFileSizes(const QByteArray& cabinet)
{
    System sys = MakeSystem(&cabinet);
    Decompressor dec(&sys);
    if (!dec.open())
        return std::nullopt;
    QList<qint64> sizes;
    // The sizes come from the cabinet's own listing; nothing is unpacked for them.
    for (const mscabd_file* f = dec.cab->files; f; f = f->next)
        sizes.append(qint64(f->length));
    return sizes;
}

ExtractionResult ExtractCabinet(const QByteArray& cabinet, const OpenFolder& folder, const QSet<QString>& runnable,
                                const QSet<QString>& left, const std::function<void(const QString&)>& perFile,
                                const QSet<QString>& markers)
{
    ExtractionResult result;
    System sys = MakeSystem(&cabinet, folder.fd());
    Decompressor dec(&sys);
    if (!folder.isOpen() || !dec.open())
        return result;

    // One entry between its extraction and its final place. run, put and marker are looked up by
    // the name as stored, not by the converted path.
    struct Pending {
        QString temp;
        QString path;
        bool run;
        bool put;
        bool marker;
    };
    std::vector<Pending> pending;
    auto discard = [&] {
        for (const Pending& p : pending)
            folder.removeFile(p.temp);
    };
    // The random stamp keeps the names of one run apart from those of another; index and made keep
    // them apart within the run.
    const QString stamp = QString::number(QRandomGenerator::global()->generate64(), 36);
    int index = 0;
    for (mscabd_file* f = dec.cab->files; f; f = f->next) {
        const QString name = EntryName(f);
        const auto path = SafeEntryPath(name);
        if (!path) {
            discard();
            return result;
        }
        const QString temp = TemporaryPrefix + stamp + QLatin1Char('-') + QString::number(index++);
        // Recorded before extract, so that discard also removes a file that was written only in
        // part.
        pending.push_back({temp, *path, runnable.contains(name), !left.contains(name), markers.contains(name)});
        if (dec.d->extract(dec.d, f, QFile::encodeName(temp).constData()) != MSPACK_ERR_OK) {
            discard();
            return result;
        }
        if (perFile)
            perFile(name);
    }

    // Every entry is written: make the folders, then put the files in place.
    // A folder whose only entry is its marker (a data folder) is made under
    // a temporary name, gets its marker and only then its own name, so that
    // no data folder of the installation is ever without its marker. What a
    // failure leaves made goes again.
    QMap<QString, int> inFolder; // entries put into each top folder
    // Counts by first path component: "data/a" and "data/b" give 2 for "data", which is then no
    // folder of a marker alone.
    for (const Pending& p : pending)
        if (p.put)
            inFolder[p.path.section(QLatin1Char('/'), 0, 0)] += 1;
    auto undoFolders = [&] {
        discard();
        for (auto it = result.createdFolders.crbegin(); it != result.createdFolders.crend(); ++it)
            if (!it->contains(QLatin1Char('/')))
                folder.removeTree(*it);
        result.createdFolders.clear();
    };
    // Each parent is opened once and held, so the renames below go into the very folders checked
    // here.
    std::map<QString, OpenFolder> folders;
    int made = 0;
    for (const Pending& p : pending) {
        const QString parent = QFileInfo(p.path).path();
        if (!folders.count(parent)) {
            const bool marked = p.put && p.marker && !parent.contains(QLatin1Char('/')) && inFolder.value(parent) == 1
                && folder.kindOf(parent) == OpenFolder::Kind::Missing;
            if (marked) {
                const QString temp = TemporaryPrefix + stamp + TemporaryFolderInfix + QString::number(made++);
                OpenFolder into = folder.makeFolder(temp) ? folder.openChild(temp) : OpenFolder();
                // The marker gets its mode and its place while the folder still has a temporary
                // name. renameNoReplace comes last and must fail if the final name has appeared
                // meanwhile.
                if (!into.isOpen() || !folder.setMode(p.temp, 0644)
                    || !folder.renameInto(p.temp, into, QFileInfo(p.path).fileName())
                    || !folder.renameNoReplace(temp, parent)) {
                    folder.removeTree(temp);
                    undoFolders();
                    return result;
                }
                result.createdFolders.append(parent);
                // Listed already here, so that the last loop does not try to move the marker a
                // second time.
                result.entries.append(p.path);
                folders.emplace(parent, std::move(into));
                continue;
            }
            // QFileInfo gives "." as the path of a name without a folder: such an entry goes into
            // the target folder itself.
            folders.emplace(parent, parent == QLatin1String(".") ? folder.duplicate()
                                                                 : MakeRealFolder(folder, parent, result.createdFolders));
        }
        const OpenFolder& into = folders.at(parent);
        // A folder standing where a file should go would fail the rename, so it is looked for
        // before the last loop starts replacing files.
        if (!into.isOpen() || into.kindOf(QFileInfo(p.path).fileName()) == OpenFolder::Kind::Folder) {
            undoFolders();
            return result;
        }
    }
    for (const Pending& p : pending) {
        if (!p.put) {
            folder.removeFile(p.temp);
            continue;
        }
        if (result.entries.contains(p.path))
            continue;
        const mode_t mode = p.run ? 0755 : 0644;
        const OpenFolder& into = folders.at(QFileInfo(p.path).path());
        // The mode is set before the rename, so the file appears under its own name with its final
        // rights.
        if (!folder.setMode(p.temp, mode) || !folder.renameInto(p.temp, into, QFileInfo(p.path).fileName())) {
            undoFolders();
            return result;
        }
        result.entries.append(p.path);
    }
    result.ok = true;
    return result;
}

} // namespace installer
