#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The salary choice: one button per profession; a tap plays Click1 and hands that profession's salary
// to `callback` (the table decides whether it goes to the machine or to the bonus game first).
class ScreenReceiveSalary : public engine::scene::Component {
    MAQ_COMPONENT(ScreenReceiveSalary)
public:
    static constexpr std::int64_t SALARY_ENTERPRISING = 12000;
    static constexpr std::int64_t SALARY_MEDIC = 50000;
    static constexpr std::int64_t SALARY_CHEF = 24000;
    static constexpr std::int64_t SALARY_LAWYER = 50000;
    static constexpr std::int64_t SALARY_ENGINEER = 50000;
    static constexpr std::int64_t SALARY_PUBLISHER = 20000;
    static constexpr std::int64_t SALARY_SPECIALIST = 16000;

    // The professions as the buttons name them.
    static inline const char* const PROFESSION_ENTERPRISING = "Empreendedor";
    static inline const char* const PROFESSION_MEDIC = "Médico";
    static inline const char* const PROFESSION_CHEF = "Chef";
    static inline const char* const PROFESSION_LAWYER = "Advogado";
    static inline const char* const PROFESSION_ENGINEER = "Engenheiro";
    static inline const char* const PROFESSION_PUBLISHER = "Editor";
    static inline const char* const PROFESSION_SPECIALIST = "Especialista";

    std::function<void(std::int64_t)> callback;
    // The profession of the last button tapped (set before `callback` runs).
    std::string chosenProfession;

    static void Describe(engine::scene::ComponentType<ScreenReceiveSalary>& type);

    void Configure(std::function<void(std::int64_t)> newCallback);

    void OnClickEnterprising();
    void OnClickMedic();
    void OnClickChef();
    void OnClickLawyer();
    void OnClickEngineer();
    void OnClickPublisher();
    void OnClickSpecialist();

private:
    void Choose(std::int64_t salary, const char* profession);
};

}  // namespace game
