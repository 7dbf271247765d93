// Shared with the cloud room service, which derives the same remote and view keys
// (server/src/cloud/roomKeyLabel.hpp must hold the same text).
export const ROOM_KEY_LABEL = "tavelunelive-room-key";
