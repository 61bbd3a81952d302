/*
 * Opens Qt binary resource files as packs. Each pack is registered under its own root, its
 * strings.json table is read into GBK byte strings, and bitmaps, icons and waves are looked up by
 * name in fixed folders under that root. A pack owns its registration: moving transfers it and
 * leaves the source empty, and Close or the destructor unregisters it. Loaders read their data in
 * full, except WaveUrl, whose path resolves only while the pack stays registered.
 */
#include "platform/resources/CResourcePack.h"

#include "platform/text/Bounded.h"
#include "platform/text/Gbk.h"

#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QResource>
#include <atomic>
#include <utility>

namespace platform {

namespace {

// Every pack gets a root of its own so that two packs with the same entries
// (two skins, several head-icon packs) never shadow each other.
QString nextRoot() {
    static std::atomic<int> counter{0};
    // The prefix increment makes the first root /pack1, and a root is never handed out twice in
    // one run.
    return QStringLiteral("/pack%1").arg(++counter);
}

// A name may not leave its folder: names come from code and from the packs'
// own string tables.
bool isPlainName(const QString& name) {
    // Separators in either direction, the names "." and "..", and the empty name are refused.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String("..") &&
           name != QLatin1String(".");
}

std::map<int, QByteArray> readStrings(const QString& path) {
    std::map<int, QByteArray> strings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return strings;
    // Text that is not a JSON object parses to an empty object and so gives no strings.
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        bool ok = false;
        const int id = it.key().toInt(&ok);
        // Keys must be whole non-negative integers: "12" is taken, while "x" and "-1" are skipped.
        if (!ok || id < 0)
            continue;
        if (it.value().isString())
            strings[id] = gbk::fromUnicode(it.value().toString());
        else if (it.value().isDouble())
            strings[id] = QByteArray::number(it.value().toDouble(), 'g', 17);
    }
    return strings;
}

} // namespace

CResourcePack::~CResourcePack() {
    Close();
}

CResourcePack::CResourcePack(CResourcePack&& other) noexcept
    : m_filePath(std::exchange(other.m_filePath, {})), m_root(std::exchange(other.m_root, {})),
      m_strings(std::exchange(other.m_strings, {})) {}

CResourcePack& CResourcePack::operator=(CResourcePack&& other) noexcept {
    if (this != &other) {
        // The current registration is released before the other pack's is taken over.
        Close();
        m_filePath = std::exchange(other.m_filePath, {});
        m_root = std::exchange(other.m_root, {});
        m_strings = std::exchange(other.m_strings, {});
    }
    return *this;
}

void CResourcePack::Close() {
    // Unregistering needs the same path and root the file was registered with, which is why both
    // are kept.
    if (!m_root.isEmpty())
        QResource::unregisterResource(m_filePath, m_root);
    m_root.clear();
    m_filePath.clear();
    m_strings.clear();
}

CResourcePack CResourcePack::OpenFile(const QString& path) {
    CResourcePack pack;
    // A missing path or a failed registration returns an empty pack, on which every lookup gives
    // nothing.
    if (!QFile::exists(path))
        return pack;
    const QString root = nextRoot();
    if (!QResource::registerResource(path, root))
        return pack;
    pack.m_filePath = path;
    pack.m_root = root;
    // The table lives inside the pack at strings.json under the new root; a pack without one has
    // no strings.
    pack.m_strings = readStrings(QLatin1Char(':') + root + QStringLiteral("/strings.json"));
    return pack;
}

CResourcePack CResourcePack::Open(const QString& fileName, const QStringList& dirs) {
    for (const QString& dir : dirs) {
        // Directories are tried in the given order, and the first that opens wins.
        CResourcePack pack = OpenFile(dir + QLatin1Char('/') + fileName);
        if (pack.IsLoaded())
            return pack;
    }
    return {};
}

QByteArray CResourcePack::LoadString(int id) const {
    const auto it = m_strings.find(id);
    return it == m_strings.end() ? QByteArray() : it->second;
}

QByteArray CResourcePack::LoadString(int id, std::size_t bufferSize) const {
    // The cut is applied to a copy; the stored string stays whole.
    const QByteArray text = LoadString(id);
    const std::string_view cut =
        boundedText(std::string_view(text.constData(), std::size_t(text.size())), bufferSize);
    return QByteArray(cut.data(), qsizetype(cut.size()));
}

int CResourcePack::LoadNumber(int id, std::size_t bufferSize) const {
    const QByteArray text = LoadString(id, bufferSize);
    return decimalValue(std::string_view(text.constData(), std::size_t(text.size())));
}

QString CResourcePack::EntryPath(const char* folder, const QString& name,
                                 std::initializer_list<const char*> extensions) const {
    // A closed pack and an unsafe name both give an empty path, which every loader treats as
    // missing.
    if (m_root.isEmpty() || !isPlainName(name))
        return {};
    const QString base =
        QLatin1Char(':') + m_root + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/');
    // The name as given is tried first, then in upper case, each with the extensions in order:
    // name bg in folder bitmap tries bg.bmp, bg.png, BG.bmp and BG.png under :/packN/bitmap/.
    for (const QString& candidate : {name, name.toUpper()}) {
        for (const char* ext : extensions) {
            const QString path = base + candidate + QLatin1Char('.') + QLatin1String(ext);
            if (QFile::exists(path))
                return path;
        }
    }
    return {};
}

QImage CResourcePack::LoadBitmap(const QString& name) const {
    const QString path = EntryPath("bitmap", name, {"bmp", "png"});
    // QImage decodes at construction, so the image stays valid after the pack closes.
    return path.isEmpty() ? QImage() : QImage(path);
}

QIcon CResourcePack::LoadIcon(const QString& name) const {
    const QString path = EntryPath("icon", name, {"ico", "png"});
    if (path.isEmpty())
        return {};
    // Read every image now: a QIcon made from the path would read the file
    // lazily, after the pack may be gone.
    QIcon icon;
    QImageReader reader(path);
    // A multi-image icon file gives one pixmap per image; reading stops at the first image that
    // fails.
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

QByteArray CResourcePack::LoadWave(const QString& name) const {
    const QString path = EntryPath("wave", name, {"wav"});
    if (path.isEmpty())
        return {};
    QFile file(path);
    // An entry that exists but cannot be opened gives empty bytes, the same as a missing one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QUrl CResourcePack::WaveUrl(const QString& name) const {
    const QString path = EntryPath("wave", name, {"wav"});
    // Prefixing qrc to the :/ path gives a qrc:/packN/wave/name.wav URL.
    return path.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + path);
}

} // namespace platform
