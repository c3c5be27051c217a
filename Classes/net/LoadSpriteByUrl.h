#pragma once
// Fetches an image with a GET (3 s to connect, 15 s in all) on a worker of pool 1, writes it to the file
// path itself, byte for byte, and hands the target ImageParameters with the file path, the format and
// the key (no data). Only a whole picture is written (see LoadImageTask::fetchPicture), by the engine's
// atomic write, so the file at the path is always a complete picture. When the transfer fails, the answer
// is not a picture or the file cannot be written, nothing is delivered.

#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

class LoadSpriteByUrl : public Task {
public:
    LoadSpriteByUrl(const std::string& url, const std::string& filePath, int imageFormat, const std::string& key,
                    qx::Ref* target, qx::SEL_CallFuncO selector);

    void onExecute() override;

private:
    std::string _key;
    std::string _url;
    std::string _filePath;
    std::string _data;
    int _imageFormat;
    CaBundle _caBundle;
};
