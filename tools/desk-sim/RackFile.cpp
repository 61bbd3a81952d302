/*
 * Loads a desk-sim rack from a JSON file into sixteen SphereRecords. readRackFile reads at most
 * one byte past a megabyte and refuses any larger file. parseRack then accepts either a bare array
 * or an object with a "balls" array. It checks each ball's fields as whole numbers within bounds
 * and fills out in ball order. It stops at the first bad ball with an error that names it, and
 * records already written for earlier balls stay in out.
 */
#include "RackFile.h"

#include "desk/model/CViewGeometry.h"
#include "desk/model/Units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace desksim {

namespace {

// 1 << 20 bytes, the megabyte named in readRackFile's error.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// JSON numbers arrive as doubles, so an integer field is accepted only as a finite double with no
// fraction inside [lo, hi]. 3.0 passes; 3.5, "3" and true fail. out is written only on success.
bool integerIn(const QJsonValue& v, double lo, double hi, int64_t& out) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi)
        return false;
    out = static_cast<int64_t>(d);
    return true;
}

std::string ballPrefix(int k) {
    return "ball " + std::to_string(k) + ": ";
}

} // namespace

bool readRackFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read rack file '" + path + "'";
        return false;
    }
    // The buffer is one byte larger than the limit. If gcount reaches kMaxFileBytes + 1, the file
    // is known to be too large without asking for its size first.
    text.assign(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is the number of bytes actually read, so a shorter file shrinks text to its exact
    // length. Stopping at end of file is not treated as an error.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = "rack file '" + path + "' is larger than a megabyte";
        return false;
    }
    return true;
}

bool parseRack(const std::string& json, desk::SphereRecords& out, std::string& error) {
    QJsonParseError parseError{};
    // fromJson returns a null document on a parse error and fills parseError with the reason and
    // the byte offset.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
    if (doc.isNull()) {
        error = "rack is not valid JSON: " + parseError.errorString().toStdString() +
                " at offset " + std::to_string(parseError.offset);
        return false;
    }
    QJsonArray balls;
    if (doc.isArray()) {
        balls = doc.array();
    } else if (doc.object().value(QLatin1String("balls")).isArray()) {
        balls = doc.object().value(QLatin1String("balls")).toArray();
    } else {
        error = "rack must be an array of ball objects or an object with a \"balls\" array";
        return false;
    }
    if (balls.size() != desk::kBallCount) {
        error = "rack must hold exactly 16 balls, not " + std::to_string(balls.size());
        return false;
    }

    // Positions must lie within what the window shows of the world.
    const double halfW = desk::CViewGeometry::VisibleWidth() / 2 * desk::kInterfaceScale;
    const double halfH = desk::CViewGeometry::VisibleHeight() / 2 * desk::kInterfaceScale;
    // The int32_t limits, held as doubles, bound each rotation entry, so the later cast to int32_t
    // keeps its value.
    constexpr double kInt32Min = std::numeric_limits<int32_t>::min();
    constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

    for (int k = 0; k < desk::kBallCount; ++k) {
        if (!balls[k].isObject()) {
            error = ballPrefix(k) + "not an object";
            return false;
        }
        const QJsonObject b = balls[k].toObject();
        // index starts at k, so a ball without "index" is taken as listed in order. status stays 0
        // when absent.
        int64_t x = 0, y = 0, status = 0, index = k;
        if (b.contains(QLatin1String("index")) &&
            (!integerIn(b.value(QLatin1String("index")), 0, 15, index) || index != k)) {
            error = ballPrefix(k) + "\"index\" must be " + std::to_string(k) +
                    " (balls are listed in ball order)";
            return false;
        }
        // x and y are required. A missing key gives an undefined value, which fails integerIn's
        // isDouble check.
        if (!integerIn(b.value(QLatin1String("x")), -halfW, halfW, x) ||
            !integerIn(b.value(QLatin1String("y")), -halfH, halfH, y)) {
            error = ballPrefix(k) + "\"x\" and \"y\" must be integers within ±" +
                    std::to_string(static_cast<int64_t>(halfW)) + " and ±" +
                    std::to_string(static_cast<int64_t>(halfH));
            return false;
        }
        if (b.contains(QLatin1String("status")) &&
            !integerIn(b.value(QLatin1String("status")), 0, 2, status)) {
            error = ballPrefix(k) + "\"status\" must be 0, 1 or 2";
            return false;
        }
        // Value-initialised, so any field not set below is zero.
        SphereRecord r{};
        r.index = static_cast<int16_t>(k);
        r.m_nX = static_cast<int32_t>(x);
        r.m_nY = static_cast<int32_t>(y);
        // The file gives no z, so every ball gets the ball radius in interface units.
        r.m_nZ = desk::toInterface(desk::kBallRadius);
        r.m_nStatus = static_cast<int16_t>(status);
        if (b.contains(QLatin1String("rotation"))) {
            const QJsonArray rot = b.value(QLatin1String("rotation")).toArray();
            // toArray gives an empty array when the value is not an array, so both the isArray
            // check and the exact size of 12 gate the loop.
            bool ok = b.value(QLatin1String("rotation")).isArray() && rot.size() == 12;
            // The loop stops at the first bad entry, and any bad entry rejects the whole ball
            // below.
            for (int e = 0; ok && e < 12; ++e) {
                int64_t v = 0;
                ok = integerIn(rot[e], kInt32Min, kInt32Max, v);
                r.rotation[e] = static_cast<int32_t>(v);
            }
            if (!ok) {
                error = ballPrefix(k) + "\"rotation\" must be twelve 32-bit integers";
                return false;
            }
        } else {
            // Without a rotation, the ball takes the rotation that makeSphereRecord builds from
            // desk::startOrientation(). Only the rotation is copied; position and status come from
            // the file.
            const SphereRecord start = desk::makeSphereRecord(k, 0, 0, 0, desk::startOrientation());
            std::copy(std::begin(start.rotation), std::end(start.rotation), r.rotation);
        }
        // Each ball is stored as soon as it is checked, so a later failure leaves earlier balls
        // written in out.
        out[static_cast<std::size_t>(k)] = r;
    }
    return true;
}

} // namespace desksim
