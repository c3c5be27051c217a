#pragma once
// The certificate authorities an https transfer trusts: a bundle file (libcurl's CURLOPT_CAINFO), or a
// bundle's PEM text held in memory (CURLOPT_CAINFO_BLOB), which a device's Java half reads out of the APK.
// Neither set means libcurl's built-in default: the system's bundle on a desktop, none on Android, where
// every https transfer then fails its verification. Peer and host verification stay on whatever is set.
// A value is cheap to copy: each transfer task keeps the one in force when it was made, and CurlTransfer
// sets it on the task's handle.

#include <memory>
#include <string>

struct CaBundle {
    std::string path;
    std::shared_ptr<const std::string> pem;

    bool empty() const { return path.empty() && !pem; }
    // A short description for the log: the file, the size of the text in memory, or libcurl's default.
    std::string describe() const;

    // The certificates of a PEM text, 0 when it holds none (or is no PEM at all).
    static int countCertificates(const std::string& pem);
};
