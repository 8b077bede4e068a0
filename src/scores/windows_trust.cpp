#include "scores/windows_trust.h"

#include <sddl.h>

#include <initializer_list>
#include <vector>

namespace tavlora::scores::windows {

namespace {

// A SID as bytes, so that a list of them needs no freeing.
using SidBytes = std::string;

SidBytes bytesOf(PSID sid) {
    if (sid == nullptr || ::IsValidSid(sid) == 0) {
        return {};
    }
    return SidBytes(static_cast<const char*>(sid), ::GetLengthSid(sid));
}

SidBytes wellKnown(WELL_KNOWN_SID_TYPE type) {
    std::string sid(SECURITY_MAX_SID_SIZE, '\0');
    DWORD size = SECURITY_MAX_SID_SIZE;
    if (::CreateWellKnownSid(type, nullptr, sid.data(), &size) == 0) {
        return {};
    }
    sid.resize(size);
    return sid;
}

SidBytes fromText(const wchar_t* text) {
    PSID sid = nullptr;
    if (::ConvertStringSidToSidW(text, &sid) == 0) {
        return {};
    }
    SidBytes bytes = bytesOf(sid);
    ::LocalFree(sid);
    return bytes;
}

bool sameSid(PSID sid, const SidBytes& other) {
    return !other.empty() && bytesOf(sid) == other;
}

bool oneOf(PSID sid, std::initializer_list<const SidBytes*> sids) {
    for (const SidBytes* candidate : sids) {
        if (sameSid(sid, *candidate)) {
            return true;
        }
    }
    return false;
}

// The system, the administrators and the installer's own account: whoever may change any file.
bool administration(PSID sid) {
    static const SidBytes system = wellKnown(WinLocalSystemSid);
    static const SidBytes administrators = wellKnown(WinBuiltinAdministratorsSid);
    static const SidBytes installer =
        fromText(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464");
    return oneOf(sid, {&system, &administrators, &installer});
}

// The groups that every signed-in user is in.
bool everyone(PSID sid) {
    static const SidBytes world = wellKnown(WinWorldSid);
    static const SidBytes authenticated = wellKnown(WinAuthenticatedUserSid);
    static const SidBytes users = wellKnown(WinBuiltinUsersSid);
    static const SidBytes interactive = wellKnown(WinInteractiveSid);
    return oneOf(sid, {&world, &authenticated, &users, &interactive});
}

// The owner's rights, given to whoever owns the file.
bool ownerRights(PSID sid) {
    static const SidBytes owner = wellKnown(WinCreatorOwnerRightsSid);
    return sameSid(sid, owner);
}

// What changes a file's bytes or who may change them; for a folder, what adds, removes or
// replaces a file in it.
constexpr ACCESS_MASK kWrites = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE |
                                WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// A security descriptor's owner and access list. dacl is null with daclPresent when there is
// an access list that lets everyone do everything.
struct Parts {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    bool daclPresent = false;
};

Parts partsOf(const Security& security) {
    Parts parts;
    auto* descriptor = const_cast<char*>(security.data());
    if (security.empty() || ::IsValidSecurityDescriptor(descriptor) == 0) {
        return parts;
    }
    BOOL defaulted = FALSE;
    ::GetSecurityDescriptorOwner(descriptor, &parts.owner, &defaulted);
    BOOL present = FALSE;
    if (::GetSecurityDescriptorDacl(descriptor, &present, &parts.dacl, &defaulted) != 0) {
        parts.daclPresent = present != 0;
    }
    return parts;
}

// Every grant of the access list that applies to the file itself (not only to what is made in
// it): its account and rights.
struct Grant {
    PSID sid;
    ACCESS_MASK mask;
};
std::vector<Grant> grantsOf(const Parts& parts) {
    std::vector<Grant> grants;
    if (parts.dacl == nullptr) {
        return grants;
    }
    for (DWORD i = 0; i < parts.dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (::GetAce(parts.dacl, i, &entry) == 0) {
            continue;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        grants.push_back({reinterpret_cast<PSID>(&allowed->SidStart), allowed->Mask});
    }
    return grants;
}

// No access list at all: everyone may do everything.
bool openToAll(const Parts& parts) {
    return !parts.daclPresent || parts.dacl == nullptr;
}

bool grantsWrite(const Parts& parts, PSID sid) {
    if (openToAll(parts)) {
        return true;
    }
    for (const Grant& grant : grantsOf(parts)) {
        if ((grant.mask & kWrites) != 0 && (everyone(grant.sid) || ::EqualSid(grant.sid, sid))) {
            return true;
        }
    }
    return false;
}

bool everyoneWrites(const Parts& parts) {
    if (openToAll(parts)) {
        return true;
    }
    for (const Grant& grant : grantsOf(parts)) {
        if ((grant.mask & kWrites) != 0 && everyone(grant.sid)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool nameElsewhere(DWORD reparseTag) {
    return IsReparseTagNameSurrogate(reparseTag);
}

bool reachedAsAsked(std::wstring_view folderFinal, std::wstring_view fileFinal,
                    std::wstring_view name) {
    std::wstring expected(folderFinal);
    if (expected.empty() || name.empty()) {
        return false;
    }
    if (expected.back() != L'\\') {
        expected += L'\\';
    }
    expected += name;
    return ::CompareStringOrdinal(expected.data(), static_cast<int>(expected.size()),
                                  fileFinal.data(), static_cast<int>(fileFinal.size()),
                                  TRUE) == CSTR_EQUAL;
}

bool othersMayChange(const Security& folder, const std::string& playerSid) {
    const Parts parts = partsOf(folder);
    const auto trusted = [&](PSID sid) {
        return sameSid(sid, playerSid) || administration(sid) ||
               (ownerRights(sid) && parts.owner != nullptr && sameSid(parts.owner, playerSid));
    };
    if (parts.owner == nullptr || !trusted(parts.owner) || openToAll(parts)) {
        return true;  // an owner who may change its access list, or none to keep anyone out
    }
    for (const Grant& grant : grantsOf(parts)) {
        if ((grant.mask & kWrites) != 0 && !trusted(grant.sid)) {
            return true;
        }
    }
    return false;
}

bool madeByAWriter(const Security& journal, const Security& table, const std::string& playerSid) {
    const Parts made = partsOf(journal);
    const Parts stored = partsOf(table);
    if (made.owner == nullptr || stored.owner == nullptr) {
        return true;  // nothing of who made it to be told: see above
    }
    if (everyoneWrites(stored)) {
        return true;
    }
    const bool ownerMayWrite = ::EqualSid(made.owner, stored.owner) ||
                               sameSid(made.owner, playerSid) || administration(made.owner) ||
                               grantsWrite(stored, made.owner);
    if (!ownerMayWrite || openToAll(made)) {
        return false;
    }
    // Write granted to nobody the table does not grant it to, but the journal's own maker.
    for (const Grant& grant : grantsOf(made)) {
        if ((grant.mask & kWrites) != 0 && !::EqualSid(grant.sid, made.owner) &&
            !ownerRights(grant.sid) && !administration(grant.sid) &&
            !grantsWrite(stored, grant.sid)) {
            return false;
        }
    }
    return true;
}

Security securityOf(HANDLE handle) {
    constexpr SECURITY_INFORMATION kWhat = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    ::GetKernelObjectSecurity(handle, kWhat, nullptr, 0, &needed);
    if (needed == 0) {
        return {};
    }
    Security security(needed, '\0');
    if (::GetKernelObjectSecurity(handle, kWhat, security.data(), needed, &needed) == 0) {
        return {};
    }
    return security;
}

const std::string& thisPlayerSid() {
    static const std::string sid = [] {
        HANDLE token = nullptr;
        if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) == 0) {
            return std::string();
        }
        std::string user(256, '\0');
        DWORD size = 0;
        const bool ok = ::GetTokenInformation(token, TokenUser, user.data(),
                                              static_cast<DWORD>(user.size()), &size) != 0;
        ::CloseHandle(token);
        return ok ? bytesOf(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid) : std::string();
    }();
    return sid;
}

}  // namespace tavlora::scores::windows
