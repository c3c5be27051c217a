#pragma once
// The programs shared by key: the built-in ones (made when the cache is first used) and any the game
// adds. Programs are retained by the cache. reloadDefaultShaders rebuilds the built-in programs in
// place after a lost context, so nodes holding them keep valid pointers.

#include <map>
#include <string>

namespace qx {

class GLProgram;

class ShaderCache {
public:
    static ShaderCache* getInstance();
    // Releases every program; the next getInstance starts again from the built-in ones.
    static void destroyInstance();

    // nullptr (logged) for an unknown key.
    GLProgram* programForKey(const std::string& key) const;
    // Retains the program; a program already under the key is released. A null program is refused.
    void addProgram(GLProgram* program, const std::string& key);
    void loadDefaultShaders();
    void reloadDefaultShaders();

    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

private:
    ShaderCache() = default;
    ~ShaderCache();

    std::map<std::string, GLProgram*> _programs;
};

}  // namespace qx
