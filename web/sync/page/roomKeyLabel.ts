// Shared with the cloud room service, which derives the same remote and view keys
// (server/src/cloud/room_key_label.hpp holds the same text; both are tested against
// testdata/role-key-vectors.json).
export const ROOM_KEY_LABEL = "tavelunelive-room-key";
