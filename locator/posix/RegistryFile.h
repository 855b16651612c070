#ifndef FACETRON_LOCATOR_POSIX_REGISTRYFILE_H
#define FACETRON_LOCATOR_POSIX_REGISTRYFILE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tsfind {

// The HKEY_LOCAL_MACHINE part of a registry export file ("REGEDIT4" or "Windows Registry Editor
// Version 5.00", UTF-8, ANSI or UTF-16 with its byte-order mark), standing in for the machine's
// registry on Linux. Names are compared without regard to ASCII case, and subkeys enumerate in
// the order the registry itself keeps them: sorted by their upper-case names. Lines that cannot
// be understood are skipped; a file without the header line holds no keys at all.
class RegistryFile {
public:
    enum class ValueType { eString, eExpandString, eOther };

    struct Value {
        ValueType type = ValueType::eOther;
        std::string data;  // strings without their terminating zero, as UTF-8 or ANSI bytes
    };

    class Key {
    public:
        const std::string& name() const { return name_; }
        // The subkey with this index in enumeration order, or nullptr past the last one.
        const Key* subkey(std::size_t index) const;
        const Key* findSubkey(const std::string& name) const;
        const Value* findValue(const std::string& name) const;

    private:
        friend class RegistryFile;
        std::string name_;
        std::map<std::string, std::unique_ptr<Key>> subkeys_;  // by upper-case name
        std::map<std::string, Value> values_;                  // by upper-case name
        std::vector<const Key*> ordered_;
    };

    // Reads the contents of an export file.
    static RegistryFile parse(const std::string& contents);

    // False when the contents did not start with a known header line.
    bool readable() const { return readable_; }
    // The key at `path` (names separated by `\`) below HKEY_LOCAL_MACHINE, or nullptr.
    const Key* find(const std::string& path) const;

private:
    void order(Key& key);

    bool readable_ = false;
    Key machine_;
};

}  // namespace Tsfind

#endif
