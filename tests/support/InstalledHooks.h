#pragma once
// A test's hooks in place for one scope, the previous ones back after it: a test that answers one entry of a
// lower folder's hooks (a class derived from its Null hooks) leaves the application's hooks to the next test.
//
//     struct OneBanner : NullDataHooks { bool bannerMissing(const std::string&) override { return false; } };
//     OneBanner banners;
//     qxtest::InstalledHooks<DataHooks> installed(banners);

namespace qxtest {

template <typename Hooks>
class InstalledHooks {
public:
    explicit InstalledHooks(Hooks& hooks) : _previous(&Hooks::get()) { Hooks::install(&hooks); }
    ~InstalledHooks() { Hooks::install(_previous); }

    InstalledHooks(const InstalledHooks&) = delete;
    InstalledHooks& operator=(const InstalledHooks&) = delete;

private:
    Hooks* _previous;
};

}  // namespace qxtest
