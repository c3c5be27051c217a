#include "net/CaBundle.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <climits>

std::string CaBundle::describe() const {
    if (pem) return "the " + std::to_string(pem->size()) + " bytes handed over";
    if (!path.empty()) return path;
    return "libcurl's default";
}

int CaBundle::countCertificates(const std::string& pem) {
    if (pem.empty() || pem.size() > static_cast<size_t>(INT_MAX)) return 0;
    BIO* in = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!in) return 0;
    int count = 0;
    while (X509* certificate = PEM_read_bio_X509(in, nullptr, nullptr, nullptr)) {
        X509_free(certificate);
        ++count;
    }
    // The read that ends the loop leaves its "no start line" on the thread's error queue.
    ERR_clear_error();
    BIO_free(in);
    return count;
}
