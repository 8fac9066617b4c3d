// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QSize>

#include <memory>

namespace bb::heif {

// What the container says of its primary image, without decoding it.
struct HeifFacts {
    bool readable = false;
    // As shown: after the container's own rotation and mirroring (irot, imir) and crop (clap).
    QSize size;
    // The largest picture any of the file's items states (a size property, a grid's output): the
    // decode may allocate that much, whatever the primary image's size says.
    double largestPixels = 0;
    int bitsPerPixel = 8; // luma bits of the coded image: 8, 10 or 12
    bool alpha = false;
};

// Whether the first bytes (at least 12) are a HEIF or AVIF still that libheif reads.
bool looksLikeHeif(const QByteArray& head);
// Reads the container from `device` (at the picture's start; left there), not the image data.
HeifFacts heifFacts(QIODevice* device);

// The decode's peak memory in bytes for these facts: the decoder's planes, the RGBA picture and
// a copy at `target` (invalid: none).
qint64 heifDecodeCost(const HeifFacts& facts, QSize target);

// HEIF (HEIC) and AVIF through libheif, read like any other format by QImageReader: the size
// from the container, the primary image (the first of a collection), 10 and 12 bits brought to
// 8, alpha kept, and the container's rotation and mirroring applied by libheif (a reader must
// not turn the picture again by its EXIF orientation). ScaledSize: decoded whole, then scaled
// once, smoothly.
class HeifHandler : public QImageIOHandler {
public:
    HeifHandler();
    ~HeifHandler() override;
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    static bool canRead(QIODevice* device);

private:
    struct State;
    // The container, read once for the size and the decode.
    State* state() const;

    QSize m_scaledSize;
    mutable std::unique_ptr<State> m_state;
};

} // namespace bb::heif

// Linked statically and imported with Q_IMPORT_PLUGIN(HeifImagePlugin); its handlers come from
// the photo module (imaging/photocodecs.h), loaded on the first HEIF file.
class HeifImagePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
