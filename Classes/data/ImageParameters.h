#pragma once
// The result of an image fetch: where the image goes, its format, the caller's key and the bytes
// (LoadImageTask hands the bytes over; LoadSpriteByUrl writes the file itself and hands the key).

#include <string>

#include "base/Ref.h"

class ImageParameters : public qx::Ref {
public:
    ImageParameters(std::string filePath, int imageFormat, std::string key, std::string data)
        : _filePath(std::move(filePath)), _imageFormat(imageFormat), _key(std::move(key)), _data(std::move(data)) {}

    const std::string& getFilePath() const { return _filePath; }
    int getImageFormat() const { return _imageFormat; }
    const std::string& getKey() const { return _key; }
    const std::string& getData() const { return _data; }

private:
    std::string _filePath;
    int _imageFormat;
    std::string _key;
    std::string _data;
};
