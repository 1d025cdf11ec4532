#include "EngineError.h"

namespace engine {

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

EngineError::EngineError(int code, const QString &message)
    : DatabaseError(message)
    , m_code(code)
{ }

} // namespace engine
