/*
 * Builds two constant sets of field numbers at start-up and publishes them as bare pointers, which
 * stay owned by the objects defined above them and so must not be freed by users.
 */
#include "Typen.h"

namespace {

// Owns one of the unit's constant sets for the life of the program.
class ConstantFieldSet
{
public:
    explicit ConstantFieldSet(const QList<quint16> &elements)
        : m_set(VarSetCreate(FieldSetCapacity))
    {
        VarSetAssign(m_set, elements);
    }
    ~ConstantFieldSet() { VarSetFree(m_set); }
    // A copy would free the same block twice.
    ConstantFieldSet(const ConstantFieldSet &) = delete;
    ConstantFieldSet &operator=(const ConstantFieldSet &) = delete;
    TVarSet Get() const { return m_set; }

private:
    TVarSet m_set;
};

const ConstantFieldSet RecordingData({ 102, 103, 106, 130 });
const ConstantFieldSet TechnicalData({ 110, 111, 112, 113, 114, 115, 116, 117, 131 });

} // namespace

const TVarSet RecordingDataFieldSet = RecordingData.Get();
const TVarSet TechnicalDataFieldSet = TechnicalData.Get();
