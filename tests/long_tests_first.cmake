# Read by ctest in every suite's folder after the suite's tests are found. The tests that take
# longest start first: with only a few cores, one of them started last would run on alone while
# the others sit idle. Only the order changes; a name a folder does not hold is passed over.
# Each name with its cost, the seconds it took in the slower of the two passes (normal or
# sanitizer) on a loaded machine: only their order counts. Rewrite it from a run's times when
# the longest tests change (a test missing here runs after every one listed).
set(qv7_long_tests
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/2 170
    GeneratedCrossings.HostAnswersAreAcceptedByTheirSumAndTheAnalysisBand 119
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/two_crossings 106
    VerificationRunTest.AmbientSettingsChangeNoStoredCaseResult 98
    BrokenBackDrownedRunoutFoundTest.ThePipesHeadwaterIsTheCrossingsUnderEveryOption 87
    FullReportRun.TwoConcurrentRunsOfOneProjectEachWriteTheWholeDocument 79
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/3 59
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/AOP_crossings 52
    ProfileRerunStateTest.AnAnalysisAfterProfileRerunsIsTheFirstAnalysis 47
    crossing_known_deviations 47
    OptimizeBarrelTest.AWholeSearchAndASizeThatPassesAtOnce 44
    OpenRunSaveModesTest.WithPicturesGivesTheSameProjectAndResultFiles 43
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/0 43
    HostFlowRecords.AThousandRequestsAndAGridLeaveTheRecordBitEqual 34
    DatumShiftTest.HeadwatersMoveWithTheDatumAndFlowsStayInGeneratedCrossings 30
    OpenRunSaveStateTest.ASecondPassOverAnEmbeddedBarrelChangesNothing 28
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/1 27
    BrokenBackDrownedRating.AFullBarrelCarriesEverySegmentsLossesOnBothSidesOfTheSwitch 26
    ProfileRerunBlockTest.ARerunLeavesEveryMemberOfTheBlockButThePlotsOwn 26
    OrderCheckTest.ADepressedInletBetweenTwoTapersKeepsItsFlowInAFoundCrossing 25
    DeviationHandChecks.outlet_control_check 23
    FullReportRun.EveryWorkbookPrintsWholeAtEightPointsPicturesIncluded 23
    DeviationHandChecks.flow_split_check 21
    FixtureRoundTrip.TypedTextsReadBackAsTheFirstSaveWroteThem 19
    PoolAboveTailwater.HeadwaterStandsAtOrAboveTheTailwaterAtEveryPositiveFlow 18
    ResultKill.ResultFilesAreAlwaysAllOldOrAllNewAndWhole 18
    installed_tree 18
    ProfileRerunTest.EachCulvertsProfileKeepsTheCrossingHeadwaters 17
    Installation.AProgramWithoutItsFilesSaysSoOnceAndWritesNothing 16
    GradationPagesTest.AStationEditRebuildsTheCulvertBedGridToo 14
    Crossings/FlowRowHeadwaters.TheNarrowedHeadwaterIsTheWholeAnalysisBitForBit/0 13
    OvertoppingPointFoundTest.LiesBetweenTheRowsUnderAndOverTheCrestInFoundCrossings 13
    FullReportRun.ALinkOrAFileInTheWayIsLeftAloneWithStatusThree 12
    FullReportRun.AMissingProjectIsStatusTwoAndAFailedScriptOrReportProgramStatusThree 12
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/one_pipe 12
    UsuSwitchFoundTest.HeadwaterRisesWhereTheOutletFillsUnderEveryOption 12
    WizardKeysTest.TabCommitsAndMovesWithoutOpeningAList 12
    WizardKeysTest.TheReachDataGridKeepsWhatIsTypedWithEnter 12
    AopAlignGalleryTest.TheShearSearchRunsToItsEndWithTheRealTimer 11
    BrokenBackDrownedRunoutFoundTest.ASegmentNearTheCriticalSlopeKeepsOneAnswer 11
    TableKill.EveryFileIsOldOrNewWholeAfterAKillAndTheNextRunCompletesIt 11
    AlignPageTest.TheChannelBoxAndItsEdits 10
    BatchStreams.DrawingModesWithoutARuntimeFolderPrintNoNoticeAndNameTheirDocument 10
    BrokenBackCrownFoundTest.TheRatingRisesSmoothlyAcrossTheBandUnderEveryOption 10
    CommandLineTable.EveryFormTheParserReadsStillRuns 10
    OptimizeBarrelTest.TheVelocityOptionGivesUpAtTheNinthTrial 10
    AlignPageTest.ThePeakFlowShearIsTheComputationOfTheCulvertShown 9
    OptimizeBarrelTest.EscInMidSearchLeavesTheCallerAndTheNextSearchStartsOver 9
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/two_crossings 9
    ResultKill.ResultFilesAreFlushedFirstAndRenamedBackToBack 9
    SaveKill.ProjectIsAlwaysOldOrNewWholeAndNoTemporaryFileStays 9
    ShapeTables.MatchTheirScript 9
    WizardTest.TheLastTwoStepsNeedGradationsAndAStableReach 9
    WizardTest.TheSharedButtonsCloseTheWizardThenOpenTheNextDialog 9
    BrokenBackPressureFoundTest.AFilledBarrelLosesByFrictionUnderEveryOptionInAFoundCrossing 8
    CommandLineTable.MistakesAreRefusedBeforeAnythingRuns 8
    FullReportRun.BothExamplesPrintEveryWordWholeAndNumberEveryPage 8
    FullReportRun.TheDocumentIsNamedByTheProjectsStem 8
    LayerOrder.NoIncludeCycleInsideALayer 8
    ProjectFileTest.AFlowListAtItsLimitSavesATailwaterTableThatReadsBack 8
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/AOP_crossings 8
    StoredBarrelSearch.EndsOnTheSmallestBarrelThatMeetsTheCriteria 8
    Units/ResultTablesAgree.EmbeddedArchBesideABrokenBackBarrel/SI 8)
while(qv7_long_tests)
  list(POP_FRONT qv7_long_tests name cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endwhile()
