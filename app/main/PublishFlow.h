#pragma once

// The publication of the mix open in the editor, for the publish command and the info windows'
// publish buttons. Before the upload is handed to the web-service client the mix must have tracks
// and a name, pass the service's publication rules, have every track's analysis file, and be stored
// in the library; each refusal is a box and ends the flow. While localRulesOff is set the rules
// checked on this computer never block it. The menus are refreshed afterwards. Message thread.
void publishCurrentMix(bool localRulesOff);

// Whether the open mix passes the rules checked on this computer; always while localRulesOff is set,
// never without a clip.
bool mixPassesPublicationRules(bool localRulesOff);
