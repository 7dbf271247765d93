// Changes to how an item is sung or shown, made from its editor: each one is a save of the item,
// so it is kept in the library and, when the item is on air, on the screens at once.

import { newId } from "../../sync/newId";
import { isTransientItemId } from "../library/records";
import { withSongOrder } from "../library/songOrder";
import type { ControlActions } from "./controlState";
import type { StoreContext } from "./storeContext";

type ItemEditActions = Pick<ControlActions, "setSongOrder">;

export function itemEditActions({ get }: StoreContext): ItemEditActions {
  return {
    async setSongOrder(itemId, order) {
      const item = get().items[itemId];
      if (!item || item.kind !== "song" || isTransientItemId(itemId)) return false;
      const sung = withSongOrder(item, order, newId);
      const next = { ...item, slides: sung.slides };
      if (sung.unsung) next.unsung = sung.unsung;
      else delete next.unsung;
      return get().saveItem(next);
    },
  };
}
