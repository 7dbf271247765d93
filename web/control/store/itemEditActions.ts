// Changes to how an item is sung or shown, made from its editor: each one is a save of the item,
// so it is kept in the library and, when the item is on air, on the screens at once.

import { newId } from "../../sync/newId";
import { isTransientItemId } from "../library/records";
import { styled } from "../library/slideOnAir";
import { withSongOrder } from "../library/songOrder";
import { readTextStyle } from "../../sync/readTextStyle";
import type { ControlActions } from "./controlState";
import type { StoreContext } from "./storeContext";

type ItemEditActions = Pick<ControlActions, "setSongOrder" | "setItemStyle">;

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

    async setItemStyle(itemId, patch) {
      const item = get().items[itemId];
      if (!item || !styled(item) || isTransientItemId(itemId)) return false;
      // The usual value of a field is no field: a style back to the usual is none.
      const style = readTextStyle({ ...item.style, ...patch });
      const next = { ...item };
      if (style) next.style = style;
      else delete next.style;
      return get().saveItem(next);
    },
  };
}
