// A block frame is "editing" while one of its own texts, or a text of one of
// its child blocks, is in edit mode. Fields report through this context to
// the nearest frame, which passes the report on to its own frame.

import { createContext, useContext } from 'react';

export type EditingReport = (editing: boolean) => void;

const ignore: EditingReport = () => {};

export const EditingReportContext = createContext<EditingReport>(ignore);

export function useEditingReport(): EditingReport {
  return useContext(EditingReportContext);
}
