/*
 * Builds the inputs the avatar board's tests use: a person record filled from C strings, a picture
 * item naming a file, and a six-frame animated GIF written through the asset generator.
 */
#include "tests/support/board/AvatarItems.h"

#include "tools/assetgen/GifWriter.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

namespace board::testing {

Person person(uint32_t id, const char* user, const char* nick) {
    Person p;
    p.id = id;
    // At most size−1 characters are copied into the zero-filled array, so the last byte stays zero
    // and a longer name is cut off.
    std::strncpy(p.username, user, sizeof p.username - 1);
    std::strncpy(p.nickname, nick, sizeof p.nickname - 1);
    return p;
}

CAvact_Adv_Item pictureItem(int32_t personId, const QString& path) {
    CAvact_Adv_Item item;
    item.m_nPersonId = personId;
    item.m_nKind = kAvactKindPicture;
    const QByteArray bytes = path.toLocal8Bit();
    // The path is first converted to the local 8-bit encoding, and at most kAvactPathCopy bytes
    // are copied.
    std::strncpy(item.m_szPath, bytes.constData(), kAvactPathCopy);
    return item;
}

bool writeWalkingAvatar(const QString& path) {
    std::vector<assetgen::GifFrame> frames;
    for (int f = 0; f < 6; ++f) {
        QImage image(90, 160, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Frame f draws the rectangle f pixels further right on a transparent 90×160 image; the
        // delay 15 is the 150 ms the header gives.
        QPainter(&image).fillRect(10 + f, 10, 60, 140, QColor(200, 80, 40));
        frames.push_back({image, 15});
    }
    return assetgen::writeGif(path, frames);
}

} // namespace board::testing
