#include "document/RecoveryCopy.h"

#include <nlohmann/json.hpp>

std::string CRecoveryCopy::ToBytes() const {
    const nlohmann::json header = {{"path", m_strPath}, {"time", m_nTime}};
    // A path that is not UTF-8 cannot be written as JSON text; the replacement keeps the copy
    // readable, and the document's bytes are whole either way.
    return std::string(SIGNATURE) + header.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
           "\n" + m_strDocument;
}

bool CRecoveryCopy::FromBytes(std::string_view bytes, CRecoveryCopy& copy, std::string& message) {
    if (!bytes.starts_with(SIGNATURE)) {
        message = "это не копия несохранённых изменений";
        return false;
    }
    bytes.remove_prefix(SIGNATURE.size());
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        message = "копия обрывается в заголовке";
        return false;
    }
    const nlohmann::json header = nlohmann::json::parse(bytes.substr(0, end), nullptr, false);
    if (header.is_discarded() || !header.is_object() || !header.contains("path") ||
        !header["path"].is_string() || !header.contains("time") || !header["time"].is_number_integer()) {
        message = "заголовок копии повреждён";
        return false;
    }
    copy.m_strPath = header["path"].get<std::string>();
    copy.m_nTime = header["time"].get<std::int64_t>();
    copy.m_strDocument = std::string(bytes.substr(end + 1));
    return true;
}
