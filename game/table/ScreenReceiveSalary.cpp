/*
 * Turns a tap on a profession button into a salary amount for whoever configured the screen. Every
 * button handler goes through Choose with its own pair of constants, so the sound, the stored
 * profession and the callback follow the same order for all of them.
 */
#include "game/table/ScreenReceiveSalary.h"

#include <utility>

#include "game/services/ManagerAudio.h"

namespace game {

void ScreenReceiveSalary::Describe(engine::scene::ComponentType<ScreenReceiveSalary>& t) {
    t.Handler("OnClickEnterprising", &ScreenReceiveSalary::OnClickEnterprising)
        .Handler("OnClickMedic", &ScreenReceiveSalary::OnClickMedic)
        .Handler("OnClickChef", &ScreenReceiveSalary::OnClickChef)
        .Handler("OnClickLawyer", &ScreenReceiveSalary::OnClickLawyer)
        .Handler("OnClickEngineer", &ScreenReceiveSalary::OnClickEngineer)
        .Handler("OnClickPublisher", &ScreenReceiveSalary::OnClickPublisher)
        .Handler("OnClickSpecialist", &ScreenReceiveSalary::OnClickSpecialist);
}

// Replaces any earlier callback; an empty function is accepted and makes taps only play the sound
// and store the profession.
void ScreenReceiveSalary::Configure(std::function<void(std::int64_t)> newCallback) {
    callback = std::move(newCallback);
}

void ScreenReceiveSalary::Choose(std::int64_t salary, const char* profession) {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // Stored before the callback runs so that the callback can already read it: a tap on Chef sets
    // "Chef", then passes 24000.
    chosenProfession = profession;
    // Calls a copy, since the callback may call Configure and replace the very function that is
    // running.
    if (auto chosen = callback) chosen(salary);
}

void ScreenReceiveSalary::OnClickEnterprising() { Choose(SALARY_ENTERPRISING, PROFESSION_ENTERPRISING); }
void ScreenReceiveSalary::OnClickMedic() { Choose(SALARY_MEDIC, PROFESSION_MEDIC); }
void ScreenReceiveSalary::OnClickChef() { Choose(SALARY_CHEF, PROFESSION_CHEF); }
void ScreenReceiveSalary::OnClickLawyer() { Choose(SALARY_LAWYER, PROFESSION_LAWYER); }
void ScreenReceiveSalary::OnClickEngineer() { Choose(SALARY_ENGINEER, PROFESSION_ENGINEER); }
void ScreenReceiveSalary::OnClickPublisher() { Choose(SALARY_PUBLISHER, PROFESSION_PUBLISHER); }
void ScreenReceiveSalary::OnClickSpecialist() { Choose(SALARY_SPECIALIST, PROFESSION_SPECIALIST); }

}  // namespace game
