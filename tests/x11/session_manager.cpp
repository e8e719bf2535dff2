// A session manager for one client, as a desktop's is when the user logs off: it speaks X's
// session management protocol (XSMP), so that the program meets what it meets at the end of a
// real session, driven line by line from the test's script.
//
// It prints SESSION_MANAGER=<address> for the program to connect to, then one line for each
// thing the client does: "registered", "interact-request", "interact-done cancel=0|1",
// "save-done success=0|1", "closed"; a client that has gone may be followed by another. It
// reads commands from its standard input, and ends with it:
//   save any     asks the client to save before the session ends, letting it ask the user
//   save none    the same without letting it ask
//   cancelled    tells the client that the session goes on after all
//   die          tells the client to end
// An interaction the client asks for is granted at once.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn client = nullptr;
IceConn clientConnection = nullptr;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The client connects from this machine; the test's own temporary home holds no keys.
Bool acceptLocal(char* /*host*/) {
    return True;
}

Status registerClient(SmsConn connection, SmPointer /*data*/, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id);
    std::free(id);
    say("registered");
    return status;
}

void interactRequest(SmsConn connection, SmPointer /*data*/, int /*dialogType*/) {
    say("interact-request");
    SmsInteract(connection);
}

void interactDone(SmsConn /*connection*/, SmPointer /*data*/, Bool cancelShutdown) {
    say(std::string("interact-done cancel=") + (cancelShutdown ? "1" : "0"));
}

void saveYourselfRequest(SmsConn /*connection*/, SmPointer /*data*/, int /*saveType*/,
                         Bool /*shutdown*/, int /*interactStyle*/, Bool /*fast*/, Bool /*global*/) {
}

void saveYourselfPhase2Request(SmsConn connection, SmPointer /*data*/) {
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn /*connection*/, SmPointer /*data*/, Bool success) {
    say(std::string("save-done success=") + (success ? "1" : "0"));
}

void closeConnection(SmsConn connection, SmPointer /*data*/, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = nullptr;
    clientConnection = nullptr;
    say("closed");
}

void setProperties(SmsConn /*connection*/, SmPointer /*data*/, int count, SmProp** properties) {
    for (int index = 0; index < count; ++index) {
        SmFreeProperty(properties[index]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn /*connection*/, SmPointer /*data*/, int count, char** names) {
    for (int index = 0; index < count; ++index) {
        std::free(names[index]);
    }
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer /*data*/) {
    SmsReturnProperties(connection, 0, nullptr);
}

Status newClient(SmsConn connection, SmPointer /*data*/, unsigned long* mask,
                 SmsCallbacks* callbacks, char** /*failureReason*/) {
    client = connection;
    std::memset(callbacks, 0, sizeof(*callbacks));
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

void command(const std::string& line) {
    if (!client) {
        say("no-client");
        return;
    }
    if (line == "save any" || line == "save none") {
        // As at logging off: save everything, the session ends, nothing is rushed.
        SmsSaveYourself(client, SmSaveBoth, True,
                        line == "save any" ? SmInteractStyleAny : SmInteractStyleNone, False);
    } else if (line == "cancelled") {
        SmsShutdownCancelled(client);
    } else if (line == "die") {
        SmsDie(client);
    } else {
        say("unknown-command");
    }
}

} // namespace

int main() {
    char error[256] = "";
    if (!SmsInitialize("Harrwerk tests", "1.0", newClient, nullptr, acceptLocal, sizeof(error),
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof(error), error) || count == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int index = 0; index < count; ++index) {
        IceSetHostBasedAuthProc(listeners[index], acceptLocal);
    }
    char* address = IceComposeNetworkIdList(count, listeners);
    say(std::string("SESSION_MANAGER=") + address);
    std::free(address);

    std::string pending;
    for (;;) {
        std::vector<pollfd> watched;
        watched.push_back({STDIN_FILENO, POLLIN, 0});
        for (int index = 0; index < count; ++index) {
            watched.push_back({IceGetListenConnectionNumber(listeners[index]), POLLIN, 0});
        }
        if (clientConnection) {
            watched.push_back({IceConnectionNumber(clientConnection), POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), 60000) <= 0) {
            say("timeout");
            return 1;
        }
        if (watched[0].revents) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof(buffer));
            if (got <= 0) {
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                command(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        for (int index = 0; index < count; ++index) {
            if (!watched[static_cast<std::size_t>(index) + 1].revents) {
                continue;
            }
            IceAcceptStatus accepted = IceAcceptFailure;
            IceConn connection = IceAcceptConnection(listeners[index], &accepted);
            if (!connection || accepted != IceAcceptSuccess) {
                continue;
            }
            while (IceConnectionStatus(connection) == IceConnectPending) {
                if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                    break;
                }
            }
            if (IceConnectionStatus(connection) == IceConnectAccepted) {
                clientConnection = connection;
            } else {
                IceCloseConnection(connection);
            }
        }
        if (clientConnection && watched.back().fd == IceConnectionNumber(clientConnection) &&
            watched.back().revents) {
            if (IceProcessMessages(clientConnection, nullptr, nullptr) ==
                IceProcessMessagesIOError) {
                if (client) {
                    SmsCleanUp(client);
                    client = nullptr;
                }
                IceSetShutdownNegotiation(clientConnection, False);
                IceCloseConnection(clientConnection);
                clientConnection = nullptr;
                say("closed");
            }
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
