#pragma once
// The school's fixed-size records. Their byte images are a file format: the
// encoders in RecordCodec write every field at its offset, padding as zeros.
// Arrays whose documented indexes start at 1 keep an unused entry 0 so the
// documented indexes work as they stand.

#include "school/ShortString.h"

#include <QList>

#include <array>
#include <cstdint>

namespace quib {

inline constexpr int MaxTeachers = 500;
inline constexpr int MaxCohorts = 20;
inline constexpr int MaxClassesPerCohort = 50;
inline constexpr int MaxQualifications = 32;
inline constexpr int MaxProfiles = 32;
inline constexpr int MaxCurriculum = 128;
inline constexpr int MaxTutoredClasses = 32;
inline constexpr int LessonHourSlots = 30;
inline constexpr int MaxComplexSchools = 16;
inline constexpr int MaxSchoolMaps = 64;
inline constexpr int MaxStudents = 5000;

// Teacher title texts, indexed by Tnauczyciel::Title.
inline const std::array<const char*, 9> TeacherTitles = {
    "Pan ", "Pani ", "mgr ", "inż. ", "mgr inż. ", "dr ", "dr hab. ", "prof.", "ks."};

struct TutoredClass {
    qint32 ClassIndex = 0;  // 0-based
    qint32 CohortIndex = 0; // 0-based
    friend bool operator==(const TutoredClass&, const TutoredClass&) = default;
};

struct Tnauczyciel {
    static constexpr int EncodedSize = 624;
    quint16 Title = 0;
    ShortString<25> FirstName;
    ShortString<55> Surname;
    std::array<qint32, MaxQualifications> Qualifications{};
    qint32 QualificationCount = 0;
    std::array<TutoredClass, MaxTutoredClasses> TutoredClasses{};
    qint32 TutoredCount = 0;
    qint32 Seniority = 0;
    quint8 NormalHours = 0;
    std::array<double, 9> StartTime{};   // [1] Monday-to-Friday range, [2..8] Monday..Sunday
    std::array<double, 9> EndTime{};     // same indexing
    std::array<quint8, 9> WorksOnDay{};  // [2..8] Monday..Sunday; [1] stored, unused
    friend bool operator==(const Tnauczyciel&, const Tnauczyciel&) = default;
};

struct Tprzedmiot {
    static constexpr int EncodedSize = 368;
    ShortString<100> ShortName;
    qint32 Colour = 0;       // Windows colour reference, red in the low byte
    ShortString<255> FullName;
    qint32 GradeScale = 0;   // scale number plus ObligatorySubjectFlag
    friend bool operator==(const Tprzedmiot&, const Tprzedmiot&) = default;
};

struct Tklasa {
    static constexpr int EncodedSize = 1188;
    static constexpr int LegacyEncodedSize = 1184; // version 1.0: no School
    qint32 Cohort = 0;
    quint8 IsElectiveGroup = 0;
    ShortString<10> Symbol;
    std::array<qint32, MaxProfiles> Profiles{};
    qint32 ProfileCount = 0;
    qint32 StudentCount = 0;
    std::array<qint32, MaxCurriculum> Curriculum{};
    std::array<qint32, MaxCurriculum> Hours{};
    qint32 CurriculumCount = 0;
    qint32 FormTutor = 0;
    qint32 School = 0;
    friend bool operator==(const Tklasa&, const Tklasa&) = default;
};

struct Tsala {
    static constexpr int EncodedSize = 24;
    quint8 Available = 0;
    qint32 PreparedFor = 0;
    ShortString<10> Symbol;
    qint32 Capacity = 0;
    friend bool operator==(const Tsala&, const Tsala&) = default;
};

struct Tgodzina {
    static constexpr int EncodedSize = 48;
    double Start = 0;
    double End = 0;
    std::array<double, 4> Reserved{};
    friend bool operator==(const Tgodzina&, const Tgodzina&) = default;
};

struct SchoolInfoBlock {
    static constexpr int EncodedSize = 4872;
    ShortString<255> Name;
    ShortString<255> Address;
    ShortString<255> Patron;
    std::array<ShortString<255>, MaxComplexSchools> Schools{}; // school k at [k - 1]
    qint32 SchoolCount = 0;
    qint32 IsComplex = 0;
    friend bool operator==(const SchoolInfoBlock&, const SchoolInfoBlock&) = default;
};

// A member class of an elective group: cohort * 50 + class, both from 1.
struct MemberClass {
    int Cohort = 0;      // from 1
    int ClassIndex = 0;  // from 1
    friend bool operator==(const MemberClass&, const MemberClass&) = default;
};
constexpr qint32 MemberCode(int cohort, int classIndex) { return cohort * MaxClassesPerCohort + classIndex; }
constexpr MemberClass DecodeMemberCode(qint32 code) {
    return {(code - 1) / MaxClassesPerCohort, (code - 1) % MaxClassesPerCohort + 1};
}

} // namespace quib
