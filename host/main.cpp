// TaveluneLive's desktop host: the control-room window and the local relay server beside it.
#include "app/hostApp.hpp"

int main() { return tavelune::host::runHost(tavelune::host::makeHostBuilder()); }
