// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QSize>

#include <memory>

class LibRaw;
class LibRaw_abstract_datastream;

namespace bb::raw {

// What LibRaw tells of a camera RAW file before decoding it.
struct RawFacts {
    bool readable = false;
    // The picture as LibRaw makes it: its pixels stretched to square and turned by the file's
    // flip, so a portrait photo is taller than wide.
    QSize size;
    // The sensor's stored samples, which a decode holds at two bytes each.
    QSize sensor;
    // The embedded preview as stored and as shown (turned by the flip); invalid when none.
    QSize preview;
    // The file is large enough to hold the sensor data it describes.
    bool hasData = false;
    int flip = 0; // LibRaw's: 0, 3 (180°), 5 (90° counter-clockwise), 6 (90° clockwise)
};

// Whether the first bytes are those of a RAW type LibRaw reads that is no TIFF (Canon CRW and
// CR3, Fujifilm RAF, Minolta MRW, Sigma X3F, Olympus ORF, Panasonic RW2). TIFF-based RAW files
// (DNG, NEF, CR2, KDC, …) are told by the name's extension: the loader asks for "raw" itself.
inline bool looksLikeRaw(const QByteArray& h) {
    if (h.size() < 16)
        return false;
    return h.mid(6, 8) == "HEAPCCDR"                                               // Canon CRW
           || (h.mid(4, 4) == "ftyp" && h.mid(8, 4) == "crx ")                     // Canon CR3
           || h.startsWith("FUJIFILMCCD-RAW")                                      // Fujifilm RAF
           || h.startsWith(QByteArrayLiteral("\0MRM"))                             // Minolta MRW
           || h.startsWith("FOVb")                                                 // Sigma X3F
           || h.startsWith("IIRO") || h.startsWith("IIRS") || h.startsWith("MMOR") // Olympus
           || h.startsWith(QByteArrayLiteral("IIU\0"));                            // Panasonic RW2
}

// The facts from a file on disk (LibRaw reads only what it needs) or from a whole file's bytes.
RawFacts rawFacts(const QString& path);
RawFacts rawFacts(const QByteArray& file);

// The decode's peak memory in bytes when shown at `target` (invalid: the whole picture).
qint64 rawDecodeCost(const RawFacts& facts, QSize target, qint64 fileBytes);

// Camera RAW through LibRaw, read like any other format by QImageReader: the embedded preview
// when it is at least as large as the asked size (ScaledSize, else the whole picture), else a
// half-size decode of the sensor data; either turned by the file's flip. The file is read whole.
class RawHandler : public QImageIOHandler {
public:
    RawHandler();
    ~RawHandler() override;
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    static bool canRead(QIODevice* device);

private:
    bool load() const;

    QSize m_scaledSize;
    mutable QByteArray m_file; // the file's bytes when LibRaw cannot read the file itself
    mutable qint64 m_fileBytes = 0;
    mutable std::unique_ptr<LibRaw_abstract_datastream> m_stream; // before m_raw, gone after it
    mutable std::unique_ptr<LibRaw> m_raw;
    mutable bool m_damaged = false; // LibRaw met damaged data
    mutable RawFacts m_facts;
    mutable bool m_loaded = false;
};

} // namespace bb::raw

// Linked statically and imported with Q_IMPORT_PLUGIN(RawImagePlugin); its handlers come from
// the photo module (imaging/photocodecs.h), loaded on the first RAW file.
class RawImagePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "raw.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
