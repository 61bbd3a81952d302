#pragma once
// The resource directory the asset generator writes, made once per test
// program in a temporary directory, and its pictures as the desk loads them.

#include "desk/media/CMediaDirectory.h"
#include "desk/media/PictureLoader.h"
#include "tools/assetgen/AssetGenerator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace assetgen::test {

inline const desk::media::CMediaDirectory& generatedResources() {
    static const auto dir = [] {
        static QTemporaryDir tmp;
        QString error;
        assetgen::generateResources(tmp.path(), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        auto media = std::make_unique<desk::media::CMediaDirectory>();
        EXPECT_TRUE(media->Set(tmp.path().toStdString()));
        return media;
    }();
    return *dir;
}

inline QImage generatedPicture(desk::media::PictureId id) {
    return desk::media::loadPicture(generatedResources(), desk::media::pictureSheet(id)).image;
}

} // namespace assetgen::test
