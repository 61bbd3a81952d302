/*
 * Generates the sample hall's content: avatar and magic-action configuration files, waving avatar
 * GIFs, one animated movie and one preview per magic action, the action dialogs' skin pictures,
 * and a board background. The kActions table drives both actionConfig and the per-action files,
 * and both derive each file stem from the same running index, so item entries and file names line
 * up. drawMotif is shared by movies and previews. generateHallContent routes every write through
 * one helper that records each path and stops at the first failure.
 */
#include "tools/assetgen/HallContent.h"

#include "platform/text/Gbk.h"
#include "tools/assetgen/ArtCommon.h"
#include "tools/assetgen/GifWriter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// These dimensions match AvactOrigionSize=90,160, which is written into avatarconfig.ini below.
constexpr int kAvatarWidth = 90;
constexpr int kAvatarHeight = 160;
// Six frames at 15 hundredths of a second each give a 0.9-second wave cycle.
constexpr int kAvatarFrames = 6;
constexpr int kAvatarDelayCs = 15;
// Fourteen frames at 8 hundredths each make one movie cycle last 1.12 seconds.
constexpr int kMovieFrames = 14;
constexpr int kMovieDelayCs = 8;
constexpr int kPreviewSize = 38;

// motif picks a case of drawMotif; the values 9 and above all fall to its default lightning case.
struct ActionArt {
    const char* name; // UTF-8; written GBK
    int motif;
};

// The friendly section first, then the teasing one.
constexpr std::array<ActionArt, kFriendlyActions + kTeasingActions> kActions = {{
    {"玫瑰", 4}, {"爱心", 0}, {"星星", 1}, {"烟花", 2},   {"金币", 3}, {"气球", 5}, {"雪花", 6},
    {"彩虹", 7}, {"蛋糕", 5}, {"礼物", 1}, {"掌声", 2},   {"啤酒", 3}, {"太阳", 1}, {"月亮", 6},
    {"音符", 0}, {"香吻", 0}, {"奖杯", 3}, {"皇冠", 1},   {"钻石", 6}, {"蝴蝶", 4}, {"炸弹", 8},
    {"闪电", 9}, {"雷雨", 9}, {"鸡蛋", 3}, {"番茄", 8},   {"砖头", 3}, {"拳头", 8}, {"飞镖", 9},
    {"泡泡", 5}, {"乌云", 6}, {"冰块", 6}, {"臭鸡蛋", 8},
}};

// Steps the hue 47 degrees per index so that neighbouring indexes differ clearly; index 8, for
// example, gives 376 mod 360 = 16 degrees.
QColor hueColour(int index, int saturation = 200, int value = 240) {
    return QColor::fromHsv((index * 47) % 360, saturation, value);
}

void heart(QPainter& p, QPointF c, double r) {
    QPainterPath path;
    // Starts at the bottom tip and runs two mirrored cubics up to the notch 0.6·r above the
    // centre.
    path.moveTo(c.x(), c.y() + r);
    path.cubicTo(c.x() - 2 * r, c.y() - 0.2 * r, c.x() - 0.8 * r, c.y() - 1.6 * r, c.x(),
                 c.y() - 0.6 * r);
    path.cubicTo(c.x() + 0.8 * r, c.y() - 1.6 * r, c.x() + 2 * r, c.y() - 0.2 * r, c.x(),
                 c.y() + r);
    p.drawPath(path);
}

void star(QPainter& p, QPointF c, double r, double turn) {
    QPolygonF poly;
    for (int k = 0; k < 10; ++k) {
        // The ten points alternate between the outer radius and 0.45 of it. The −π/2 places the
        // first point straight up before the turn is added.
        const double a = turn + k * kPi / 5 - kPi / 2;
        const double rr = k % 2 == 0 ? r : r * 0.45;
        poly << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.drawPolygon(poly);
}

// One frame of a motif on a transparent canvas of `size`; t runs 0 … 1.
void drawMotif(QPainter& p, int motif, QSizeF size, double t, const QColor& colour) {
    // s, the shorter side, scales every shape so that a motif fits both the square previews and
    // the 200 × 150 movies.
    const double w = size.width(), h = size.height();
    const double s = std::min(w, h);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(160), std::max(1.0, s / 100)));
    p.setBrush(colour);
    switch (motif) {
    case 0: // rising hearts
        for (int k = 0; k < 5; ++k) {
            // Phases 0.2 apart make the five hearts rise in turn from 0.9 to 0.15 of the height,
            // each wrapping back to the bottom.
            const double phase = std::fmod(t + k * 0.2, 1.0);
            heart(p, {w * (0.2 + 0.15 * k), h * (0.9 - 0.75 * phase)}, s * (0.06 + 0.03 * (k % 2)));
        }
        break;
    case 1: // turning star with sparks
        // The star swells with a sine of t and turns 2π/5 over one cycle. That is exactly one
        // point's spacing, so the last frame leads smoothly back into the first.
        star(p, {w / 2, h / 2}, s * (0.25 + 0.08 * std::sin(t * 2 * kPi)), t * 2 * kPi / 5);
        p.setBrush(colour.lighter(140));
        for (int k = 0; k < 8; ++k) {
            const double a = k * kPi / 4 + t * kPi;
            const double r = s * (0.3 + 0.15 * t);
            p.drawEllipse(QPointF(w / 2 + r * std::cos(a), h / 2 + r * std::sin(a)), s * 0.03,
                          s * 0.03);
        }
        break;
    case 2: // fireworks ring
        for (int k = 0; k < 16; ++k) {
            const double a = k * kPi / 8;
            // The ring grows from the centre out to 0.45·s while its dots shrink by the factor 1.2
            // − t.
            const double r = s * 0.45 * t;
            p.setBrush(hueColour(k * 3));
            p.drawEllipse(QPointF(w / 2 + r * std::cos(a), h / 2 + r * std::sin(a)),
                          s * 0.035 * (1.2 - t), s * 0.035 * (1.2 - t));
        }
        break;
    case 3: // falling coins (or whatever round thing the action throws)
        for (int k = 0; k < 6; ++k) {
            const double phase = std::fmod(t + k * 0.17, 1.0);
            // The horizontal radius follows |cos|, so each coin appears to spin edge-on and back.
            const double squeeze = std::abs(std::cos((t + k * 0.3) * 2 * kPi));
            p.drawEllipse(QPointF(w * (0.12 + 0.15 * k), h * (0.1 + 0.8 * phase)),
                          s * 0.07 * (0.2 + 0.8 * squeeze), s * 0.07);
        }
        break;
    case 4: // a flower opening
        for (int k = 0; k < 8; ++k) {
            p.save();
            p.translate(w / 2, h / 2);
            p.rotate(k * 45 + t * 30);
            // The petals lengthen from 0.4 to 1.0 of full size as t runs, and the whole flower
            // turns 30 degrees.
            p.drawEllipse(QPointF(0, -s * 0.18 * (0.4 + 0.6 * t)), s * 0.07,
                          s * 0.15 * (0.4 + 0.6 * t));
            p.restore();
        }
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(QPointF(w / 2, h / 2), s * 0.08, s * 0.08);
        break;
    case 5: // balloons drifting up
        for (int k = 0; k < 4; ++k) {
            const double phase = std::fmod(t + k * 0.25, 1.0);
            const QPointF c(w * (0.2 + 0.2 * k) + s * 0.03 * std::sin((t + k) * 2 * kPi),
                            h * (0.85 - 0.7 * phase));
            p.setBrush(hueColour(k * 5 + 2));
            p.drawEllipse(c, s * 0.08, s * 0.1);
            p.drawLine(c + QPointF(0, s * 0.1), c + QPointF(0, s * 0.22));
        }
        break;
    case 6: // drifting flakes
        for (int k = 0; k < 12; ++k) {
            const double phase = std::fmod(t + k * 0.083, 1.0);
            // k·37 mod 100 gives the twelve flakes twelve different positions across the width: 0,
            // 37, 74, 11 and so on.
            const QPointF c(w * ((k * 37 % 100) / 100.0), h * phase);
            for (int a = 0; a < 3; ++a) {
                const double ang = a * kPi / 3 + t * kPi;
                const QPointF d(s * 0.04 * std::cos(ang), s * 0.04 * std::sin(ang));
                p.drawLine(c - d, c + d);
            }
        }
        break;
    case 7: // a rainbow growing
        p.setBrush(Qt::NoBrush);
        for (int k = 0; k < 6; ++k) {
            p.setPen(QPen(hueColour(k * 8, 230, 250), s * 0.04));
            const double r = s * (0.42 - k * 0.045);
            // drawArc takes sixteenths of a degree. The span grows to 180 degrees, and the extra
            // 16 keeps one degree visible at t = 0.
            p.drawArc(QRectF(w / 2 - r, h * 0.75 - r, 2 * r, 2 * r), 0, int(180 * 16 * t + 16));
        }
        break;
    case 8: { // an explosion
        // The square root makes the burst expand quickly at first and slowly towards the end.
        const double r = s * 0.45 * std::sqrt(t);
        QPolygonF burst;
        for (int k = 0; k < 18; ++k) {
            const double a = k * kPi / 9;
            const double rr = k % 2 == 0 ? r : r * 0.55;
            burst << QPointF(w / 2 + rr * std::cos(a), h / 2 + rr * std::sin(a));
        }
        p.setBrush(QColor(255, 140, 0));
        p.drawPolygon(burst);
        p.setBrush(QColor(255, 230, 80));
        p.drawEllipse(QPointF(w / 2, h / 2), r * 0.35, r * 0.35);
        break;
    }
    default: { // lightning strikes
        p.setPen(QPen(QColor(255, 255, 120), s * 0.03));
        // The bolt jumps between three x positions, one per third of the cycle; t = 0.5, for
        // example, gives bolt 1 at 0.5 of the width.
        const int bolt = int(t * 3) % 3;
        QPolygonF line;
        for (int k = 0; k <= 6; ++k)
            line << QPointF(w * (0.3 + 0.2 * bolt) + (k % 2 ? s * 0.08 : -s * 0.04), h * k / 6.0);
        p.drawPolyline(line);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 110));
        p.drawEllipse(QPointF(w / 2, s * 0.08), s * 0.3, s * 0.09);
        break;
    }
    }
}

std::vector<GifFrame> movieFrames(const ActionArt& art, int index, QSize size) {
    std::vector<GifFrame> frames;
    for (int f = 0; f < kMovieFrames; ++f) {
        QImage image = canvas(size.width(), size.height());
        QPainter p(&image);
        // Half a step in, so that no frame is empty (an empty one ends the show).
        drawMotif(p, art.motif, size, (f + 0.5) / kMovieFrames, hueColour(index));
        p.end();
        frames.push_back({image, kMovieDelayCs});
    }
    return frames;
}

QImage preview(const ActionArt& art, int index) {
    QImage image(kPreviewSize, kPreviewSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A dim, low-saturation shade of the action's hue backs the preview. The motif is drawn over
    // it at t = 0.6, one fixed moment of its movie.
    p.setBrush(hueColour(index, 60, 90));
    p.drawRoundedRect(QRectF(0.5, 0.5, kPreviewSize - 1, kPreviewSize - 1), 6, 6);
    drawMotif(p, art.motif, QSizeF(kPreviewSize, kPreviewSize), 0.6, hueColour(index));
    return image;
}

// A standing figure waving, frame f of kAvatarFrames. The own seat's avatar
// window reaches past the board's right edge, so the figure, its waving arm
// included, keeps to the left 80 pixels of the frame.
QImage avatarFrame(bool male, int look, int f) {
    QImage image = canvas(kAvatarWidth, kAvatarHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-5, 0); // centred in the shown part
    // The whole figure bobs up and down by 2 pixels over one cycle of frames.
    const double bob = 2 * std::sin(f * 2 * kPi / kAvatarFrames);
    const QColor cloth = hueColour(look * 3 + (male ? 0 : 7));
    const QColor skin(245, 205, 170);
    // The hair hue stays between 10 and 49 degrees, and its value steps through 60, 90, 120 and
    // 150 by look.
    const QColor hair = QColor::fromHsv((look * 29) % 40 + 10, 160, 60 + look % 4 * 30);
    p.setPen(QPen(QColor(40, 30, 30), 1.5));
    // legs
    p.setBrush(QColor(60, 60, 90));
    p.drawRect(QRectF(32, 112 + bob, 10, 40));
    p.drawRect(QRectF(48, 112 + bob, 10, 40));
    // body: a shirt or a dress
    p.setBrush(cloth);
    if (male) {
        p.drawRoundedRect(QRectF(26, 66 + bob, 38, 52), 6, 6);
    } else {
        QPolygonF dress;
        dress << QPointF(34, 66 + bob) << QPointF(56, 66 + bob) << QPointF(68, 124 + bob)
              << QPointF(22, 124 + bob);
        p.drawPolygon(dress);
    }
    // arms: the right one waves
    p.setPen(QPen(skin.darker(130), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28, 72 + bob), QPointF(18, 104 + bob));
    // Raised beside the head, never further out than about 45 degrees.
    const double wave = -1.05 + 0.3 * std::sin(f * 2 * kPi / kAvatarFrames);
    p.drawLine(QPointF(62, 72 + bob),
               QPointF(62 + 22 * std::cos(wave), 72 + bob + 22 * std::sin(wave)));
    // head and hair
    p.setPen(QPen(QColor(40, 30, 30), 1.5));
    if (!male) {
        // The long hair is drawn before the face, so the head covers its middle and it shows only
        // around the sides.
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(21, 20 + bob, 48, 56), 18, 18);
    }
    p.setBrush(skin);
    p.drawEllipse(QPointF(45, 42 + bob), 21, 23);
    p.setBrush(hair);
    // The chord's upper half forms the hair cap over the top of the head.
    p.drawChord(QRectF(23, 17 + bob, 44, 30), 0, 180 * 16);
    // face: eyes blink on one frame
    p.setBrush(QColor(30, 30, 30));
    // Only the last frame has closed eyes, so the figure blinks once per cycle.
    if (f == kAvatarFrames - 1) {
        p.drawLine(QPointF(36, 42 + bob), QPointF(41, 42 + bob));
        p.drawLine(QPointF(49, 42 + bob), QPointF(54, 42 + bob));
    } else {
        p.drawEllipse(QPointF(38.5, 42 + bob), 2.5, 3);
        p.drawEllipse(QPointF(51.5, 42 + bob), 2.5, 3);
    }
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(38, 46 + bob, 14, 9), 200 * 16, 140 * 16);
    return image;
}

std::vector<GifFrame> avatarFrames(bool male, int look) {
    std::vector<GifFrame> frames;
    for (int f = 0; f < kAvatarFrames; ++f)
        frames.push_back({avatarFrame(male, look, f), kAvatarDelayCs});
    return frames;
}

QImage verticalGradient(QSize size, const QColor& top, const QColor& bottom) {
    // The gradient below covers the whole image, so this RGB32 picture needs no fill first.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    return image;
}

QImage boardBackground() {
    QImage image = verticalGradient({320, 260}, QColor(18, 52, 70), QColor(10, 28, 40));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Seed 77 and fixed coordinates place the 40 faint circles in the same spots on every run.
    for (int k = 0; k < 40; ++k) {
        const double x = hashNoise(k, 1, 77) * image.width();
        const double y = hashNoise(k, 2, 77) * image.height();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 10 + int(hashNoise(k, 3, 77) * 25)));
        const double r = 4 + hashNoise(k, 4, 77) * 18;
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.setPen(QPen(QColor(120, 170, 190, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, image.width() - 8, image.height() - 8), 10, 10);
    return image;
}

// A panel of the action dialogs: a rounded frame over a soft gradient, with
// a title bar and, for the selection dialog, a close cross in its corner.
QImage dialogPanel(QSize size, const QColor& tone, const QString& title, bool closeZone) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, tone.lighter(130));
    g.setColorAt(1, tone.darker(120));
    p.setPen(QPen(tone.darker(200), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 8, 8);
    p.setPen(Qt::white);
    p.setFont(artFont(13, true));
    // The title box stops 60 pixels short of the right edge, leaving room for the close cross.
    p.drawText(QRect(12, 6, size.width() - 60, 22), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (closeZone) {
        const QRectF cross(size.width() - 32, 14, 18, 18);
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    return image;
}

// A button picture with its label.
QImage dialogButton(const QString& label, const QColor& tone) {
    QImage image(75, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, tone.lighter(140));
    g.setColorAt(1, tone);
    p.setPen(QPen(tone.darker(180), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, image.width() - 2, image.height() - 2), 6, 6);
    p.setPen(Qt::white);
    p.setFont(artFont(13, true));
    p.drawText(image.rect(), Qt::AlignCenter, label);
    return image;
}

// The page bar: two arrow buttons side by side.
QImage pageButtons(const QColor& tone) {
    QImage image(72, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        // Each 36-pixel half holds one button; the first arrow points left and the second points
        // right.
        const QRectF cell(i * 36 + 1, 1, 34, 18);
        p.setPen(QPen(tone.darker(180), 1));
        p.setBrush(tone);
        p.drawRoundedRect(cell, 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double cx = cell.center().x(), cy = cell.center().y();
        QPolygonF arrow;
        if (i == 0)
            arrow << QPointF(cx - 5, cy) << QPointF(cx + 4, cy - 6) << QPointF(cx + 4, cy + 6);
        else
            arrow << QPointF(cx + 5, cy) << QPointF(cx - 4, cy - 6) << QPointF(cx - 4, cy + 6);
        p.drawPolygon(arrow);
    }
    return image;
}

QImage gridBackground() {
    return verticalGradient({246, 174}, QColor(250, 246, 232), QColor(226, 218, 196));
}

// Configuration text is turned into GBK bytes before it is written.
QByteArray gbkText(const QString& text) {
    return QByteArray::fromStdString(platform::gbk::fromUtf8(text.toStdString()));
}

QSize movieSize(int index) {
    // inSection restarts at 0 for the teasing actions, so the first action of each section gets
    // 300 × 300.
    const int inSection = index < kFriendlyActions ? index : index - kFriendlyActions;
    if (inSection == 0)
        return {300, 300}; // its showsize is left out: the catalogue's default
    const QSize sizes[] = {{300, 300}, {240, 240}, {200, 150}};
    // The other actions take one of three sizes by the running index; index 4, for example, gives
    // 4 mod 3 = 1, which is 240 × 240.
    return sizes[index % 3];
}

// Emits an INI file with one [TYPE] section per action group. index runs on across both sections,
// so the teasing items read the kActions entries and file stems that follow all the friendly ones.
QByteArray actionConfig() {
    QString ini = QStringLiteral("; Magic actions of the sample hall: movies and previews in "
                                 "KvMagicAction/.\n[PUBLIC]\ntypecount=2\n");
    int index = 0;
    const int counts[] = {kFriendlyActions, kTeasingActions};
    for (int t = 0; t < 2; ++t) {
        ini += QStringLiteral("\n[TYPE%1]\nitemcount=%2\n").arg(t).arg(counts[t]);
        for (int i = 0; i < counts[t]; ++i, ++index) {
            const QString stem = QStringLiteral("action%1").arg(index, 2, 10, QLatin1Char('0'));
            const QSize size = movieSize(index);
            // IDs count from 1 within a section, offset by 100 per section, so the first teasing
            // item is 101.
            ini += QStringLiteral("item%1ID=%2\n").arg(i).arg(t * 100 + i + 1);
            ini += QStringLiteral("item%1name=%2\n")
                       .arg(i)
                       .arg(QString::fromUtf8(kActions[std::size_t(index)].name));
            // Prices cycle through 10, 20, 30, 40 and 50 by the running index.
            ini += QStringLiteral("item%1price=%2\n").arg(i).arg(10 + (index % 5) * 10);
            ini += QStringLiteral("item%1preview=%2.png\n").arg(i).arg(stem);
            ini += QStringLiteral("item%1swf=%2.gif\n").arg(i).arg(stem);
            // The first action of each section leaves the size out: 300 × 300.
            if (i > 0)
                ini += QStringLiteral("item%1showsize=%2,%3\n")
                           .arg(i)
                           .arg(size.width())
                           .arg(size.height());
        }
    }
    return gbkText(ini);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Returns true only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

QStringList generateHallContent(const QString& hallDir, const QString& resourceDir,
                                QString* error) {
    QStringList written;
    const QDir hall(hallDir);
    const QDir res(resourceDir);
    // All three hall folders must exist. The first one that cannot be made is reported, and
    // nothing is written.
    for (const char* folder : {"config", "kvshow", "KvMagicAction"})
        if (!hall.mkpath(QLatin1String(folder))) {
            if (error)
                *error = hall.filePath(QLatin1String(folder));
            return written;
        }
    res.mkpath(QStringLiteral("image"));
    // Runs one writer for a path and lists the path on success. On failure it stores the path in
    // error and returns false, and every caller below then returns the list as it stands.
    const auto add = [&](const QString& path, const std::function<bool(const QString&)>& write) {
        if (!write(path)) {
            if (error)
                *error = path;
            return false;
        }
        written << path;
        return true;
    };

    // The default avatars named here are male.gif and female.gif, which are written just below
    // with looks 100 and 101.
    const QByteArray avatarIni = "; Avatars of the sample hall, in kvshow/.\n[PUBLIC]\n"
                                 "AvactOrigionSize=90,160\nAvactCoreRect=0,0,0,0\n"
                                 "defaultavatarmale=male.gif\ndefaultavatarfemale=female.gif\n";
    // The || chain short-circuits, so the first failed write ends the run, and only the earlier
    // paths are listed.
    if (!add(hall.filePath(QStringLiteral("config/avatarconfig.ini")),
             [&](const QString& p) { return writeBytes(p, avatarIni); }) ||
        !add(hall.filePath(QStringLiteral("config/actionconfig.ini")),
             [&](const QString& p) { return writeBytes(p, actionConfig()); }) ||
        !add(res.filePath(QStringLiteral("image/avatar.png")),
             [&](const QString& p) { return boardBackground().save(p, "PNG"); }) ||
        !add(hall.filePath(QStringLiteral("kvshow/male.gif")),
             [&](const QString& p) { return writeGif(p, avatarFrames(true, 100)); }) ||
        !add(hall.filePath(QStringLiteral("kvshow/female.gif")),
             [&](const QString& p) { return writeGif(p, avatarFrames(false, 101)); }))
        return written;
    // The action dialogs' pictures, in the skin's image folder.
    const QColor blue(52, 98, 150), gold(176, 132, 48), green(60, 140, 80), red(170, 70, 60);
    // Each skin file name is paired with a drawing function, so a picture is drawn only when its
    // write is attempted.
    const std::pair<const char*, std::function<QImage()>> skin[] = {
        {"select_dlg.png",
         [&] {
             return dialogPanel({270, 234}, blue, QString::fromUtf8("魔法动作"), true);
         }},
        {"select_bk.png", [] { return gridBackground(); }},
        {"page_button_gray.png", [] { return pageButtons(QColor(130, 130, 130)); }},
        {"page_button_color.png", [&] { return pageButtons(gold); }},
        {"actionword_dlg.png",
         [&] {
             return dialogPanel({257, 205}, QColor(214, 196, 150), QString(), false);
         }},
        {"preview.png", [&] { return dialogButton(QString::fromUtf8("预览"), blue); }},
        {"preview_light.png",
         [&] { return dialogButton(QString::fromUtf8("预览"), blue.lighter(130)); }},
        {"send_b.png", [&] { return dialogButton(QString::fromUtf8("发送"), green); }},
        {"send_light.png",
         [&] { return dialogButton(QString::fromUtf8("发送"), green.lighter(130)); }},
        {"cancel_b.png", [&] { return dialogButton(QString::fromUtf8("离开"), red); }},
        {"cancel_light.png",
         [&] { return dialogButton(QString::fromUtf8("离开"), red.lighter(130)); }},
    };
    res.mkpath(QStringLiteral("skin"));
    // The bindings are captured by name: clang 14 (clang-tidy's) cannot
    // capture a structured binding.
    for (const auto& [name, draw] : skin)
        if (!add(res.filePath(QStringLiteral("skin/") + QLatin1String(name)),
                 [&draw = draw](const QString& p) { return draw().save(p, "PNG"); }))
            return written;
    // The server names m<n>.gif for men and f<n>.gif for women.
    for (int n = 0; n < kHeadPictures; ++n) {
        // Odd n gives a man and even n a woman: n = 3 writes m3.gif and n = 4 writes f4.gif.
        const bool male = n % 2 == 1;
        const QString name = QStringLiteral("kvshow/%1%2.gif").arg(male ? 'm' : 'f').arg(n);
        if (!add(hall.filePath(name),
                 [&](const QString& p) { return writeGif(p, avatarFrames(male, n)); }))
            return written;
    }
    for (int index = 0; index < int(kActions.size()); ++index) {
        const ActionArt& art = kActions[std::size_t(index)];
        // Each action's movie and preview share one two-digit stem, action00 onward, matching the
        // names that actionConfig writes for the same index.
        const QString stem =
            QStringLiteral("KvMagicAction/action%1").arg(index, 2, 10, QLatin1Char('0'));
        if (!add(hall.filePath(stem + QStringLiteral(".gif")),
                 [&](const QString& p) {
                     // The movie is drawn at the size that actionConfig advertises as showsize for
                     // the same index.
                     return writeGif(p, movieFrames(art, index, movieSize(index)));
                 }) ||
            !add(hall.filePath(stem + QStringLiteral(".png")),
                 [&](const QString& p) { return preview(art, index).save(p, "PNG"); }))
            return written;
    }
    return written;
}

} // namespace assetgen
